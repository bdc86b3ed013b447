#include "FreedMemory.h"

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Setting a threshold also ends glibc's own moving of them, which
    // raised the mapping threshold only after the first block had come and
    // gone through the kernel.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTopBytes);
    mallopt(M_TOP_PAD, 1024 * 1024);
#endif
}

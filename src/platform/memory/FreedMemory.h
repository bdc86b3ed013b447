#pragma once

// Asks the C library's allocator to keep what it frees for the next
// allocation instead of handing it back to the kernel at once. Qt's PDF
// writer allocates and frees two 10 MiB buffers and a compressor's state for
// every sheet; with the allocator's own thresholds each of them was mapped
// from the kernel and unmapped again, and the kernel's page work took a
// quarter of a batch. What is kept is bounded: at most kKeptAtTopBytes
// free at the heap's top, and blocks from kOwnMappingFromBytes up still go
// to and from the kernel on their own. Called once at the start of each
// program, before any thread.
void KeepFreedMemoryForReuse();

inline constexpr int kOwnMappingFromBytes = 32 * 1024 * 1024; // the largest glibc takes
inline constexpr int kKeptAtTopBytes = 64 * 1024 * 1024;

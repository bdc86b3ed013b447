/*
 * Implements FileLock on a POSIX descriptor. lock() opens the path read-write (creating it when
 * missing) or, failing that, read-only, and takes an flock on it. contents() and setContents()
 * read and rewrite that same locked file through the descriptor, so the lock and the holder's note
 * live in one file.
 */
#include "FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::lock(const QString &path, Mode mode, bool wait)
{
    // Closing any earlier descriptor first drops its lock, so calling lock() twice never keeps two
    // descriptors open.
    unlock();
    const QByteArray name = QFile::encodeName(path);
    m_descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Records which open succeeded: setContents() writes only through a descriptor opened
    // read-write.
    m_writable = m_descriptor >= 0;
    if (m_descriptor < 0)
        m_descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0)
        return false;
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int result = 0;
    // A wait interrupted by a signal fails with EINTR and is retried. Any other failure, such as
    // EWOULDBLOCK under LOCK_NB, ends the loop.
    do {
        result = ::flock(m_descriptor, operation);
    } while (result != 0 && errno == EINTR);
    m_locked = result == 0;
    return m_locked;
}

void FileLock::unlock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_locked = false;
    m_writable = false;
}

QByteArray FileLock::contents() const
{
    QByteArray read;
    if (m_descriptor < 0)
        return read;
    char buffer[256];
    ssize_t count = 0;
    off_t at = 0;
    // The size is checked before each append, so reading stops once 4096 bytes or more are held; a
    // larger file is read only in part.
    while ((count = ::pread(m_descriptor, buffer, sizeof buffer, at)) > 0 && read.size() < 4096) {
        read.append(buffer, count);
        at += count;
    }
    return read;
}

void FileLock::setContents(const QByteArray &contents)
{
    if (!m_locked || !m_writable)
        return;
    // Truncating first means a shorter note leaves no tail of a longer earlier one. Writing at
    // explicit offsets does not depend on the descriptor's position.
    if (::ftruncate(m_descriptor, 0) != 0)
        return;
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t count =
            ::pwrite(m_descriptor, contents.constData() + written, size_t(contents.size() - written), written);
        // A write that fails or makes no progress ends the loop, and the file keeps only what was
        // already written.
        if (count <= 0)
            return;
        written += count;
    }
}

#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <functional>

class QIODevice;

// Writes a file whole or not at all, for the reports and cheques the program
// writes to disk.
//
// The bytes go into a hidden file of a name of its own beside the target;
// every write is checked, the file is flushed to the disk (fsync) and closed,
// and only then moved onto the target's name. A file already at the target is
// replaced only by a complete one: a full disk, a write error or an interrupt
// leave it exactly as it was, and the hidden file is removed on every one of
// those paths. SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back in the
// writing thread while the hidden file exists, and handled in any other; one
// that arrives meanwhile removes the hidden file, leaves the target alone, and
// then takes its course (the program's own handling of it, if any). Files are
// written one at a time, from the user-interface thread.
//
// Only a regular file is ever replaced: a device, a FIFO, a socket, a folder
// or a symbolic link at the target is refused before anything is written.
// A file that is replaced keeps its permission bits.
//
// Failures throw ReportError with the Persian reason and the path.
void WriteWholeFile(const QString &path, const QByteArray &bytes);

// The same for a file written piece by piece (a long PDF, page after page):
// `produce` writes into the hidden file's device; a write that fails stops
// nothing at once but fails the whole, and an exception from `produce`
// leaves the target as it was and goes on to the caller.
void WriteWholeFileFrom(const QString &path, const std::function<void(QIODevice &)> &produce);

// The system calls the writer makes, which a test replaces to play a full disk
// or a failing flush. An empty member is the system's own call.
struct WholeFileCalls
{
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    std::function<int(int fd)> fsync;
};

namespace WholeFileTesting {
// Replaces the calls until the next call; WholeFileCalls{} restores the system's.
void setCalls(WholeFileCalls calls);
} // namespace WholeFileTesting

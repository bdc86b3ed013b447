#pragma once

#include "OutputCommit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
// An output never replaces a file the program keeps (see KeptPlaces): the
// target is compared with them by identity (device and inode), so that a
// hard link, a symbolic link to their folder or another spelling of the path
// is refused as the file itself is; a file not there yet (a journal) is
// matched by its folder's identity and its name.
//
// A hidden file of the same target left by a writer that was killed (".name.
// RANDOM.suffix" beside it, of this user, whose writer holds no lock on it any
// more) is removed before the file is written again; nothing else is.
//
// `commit` (OutputCommit.h) runs once the file is whole on the disk and before
// it takes its name; a commit that throws leaves the target as it was.
//
// Failures throw ReportError with the Persian reason and the path.
enum class WholeFileTarget {
    Output,      // a report or cheque written where the user says
    ProgramFile, // one of the program's own files (a cheque picture)
};
void WriteWholeFile(const QString &path, const QByteArray &bytes, WholeFileTarget kind = WholeFileTarget::Output);

// The same for a file written piece by piece (a long PDF, page after page):
// `produce` writes into the hidden file's device; a write that fails stops
// nothing at once but fails the whole, and an exception from `produce`
// leaves the target as it was and goes on to the caller.
void WriteWholeFileFrom(const QString &path, const std::function<void(QIODevice &)> &produce,
                        const OutputCommit &commit = {}, WholeFileTarget kind = WholeFileTarget::Output);

// Whether a signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// is waiting, held back while this thread writes a whole file. A long
// producer asks between pieces and gives up, so that the signal takes its
// course at once rather than when the file is done.
bool WholeFileInterruptWaiting();

// The files no output may replace: each of `files` (there or not), and
// everything inside each of `folders`.
struct KeptPlaces
{
    QStringList files;
    QStringList folders;
};

// Where the writer learns the kept places at each write (the program folder
// may change while the program runs); none until it is set.
void SetKeptPlacesSource(std::function<KeptPlaces()> source);

// The kept place `path` would replace (as the kept list names it), or an
// empty text when it is none of them.
QString KeptPlaceAt(const QString &path, const KeptPlaces &kept);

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

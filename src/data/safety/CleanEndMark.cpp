/*
 * Writes, and later checks, a one-line description of the database file kept beside it. describe
 * joins the mark word, the device and inode, the size, the modification and status-change times in
 * seconds and nanoseconds, and the change counter from the header. WriteCleanEndMark stores that
 * line through QSaveFile. TakeCleanEndMark reads the line and removes the mark. It then returns
 * false if a journal or write-ahead log exists beside the database. Otherwise it compares the
 * recorded line with a fresh description, so a difference in any field gives false.
 */
#include "CleanEndMark.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <sys/stat.h>

namespace {

// The first word of the mark; a mark written by another layout is not read.
constexpr char kMarkWord[] = "cheque-clean-end-1";

// The engine's header: the file change counter, a big-endian 32-bit number
// at offset 24 that every committed transaction changes.
constexpr qint64 kHeaderSize = 100;
constexpr int kChangeCounterOffset = 24;

// What the mark records of the database file, as one line.
std::optional<QByteArray> describe(const QString &databasePath)
{
    struct stat status
    {
    };
    // A missing path, a path that is not a regular file, or a header shorter than 100 bytes gives
    // no description, so no mark can be written or matched.
    if (::stat(QFile::encodeName(databasePath).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() != kHeaderSize)
        return std::nullopt;
    quint32 counter = 0;
    for (int index = 0; index < 4; ++index)
        counter = (counter << 8) | quint8(header[kChangeCounterOffset + index]);
    return QByteArray(kMarkWord) + ' ' + QByteArray::number(quint64(status.st_dev)) + ' '
        + QByteArray::number(quint64(status.st_ino)) + ' ' + QByteArray::number(qint64(status.st_size)) + ' '
        + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(status.st_mtim.tv_nsec))
        + ' ' + QByteArray::number(qint64(status.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qint64(status.st_ctim.tv_nsec)) + ' ' + QByteArray::number(counter) + '\n';
}

} // namespace

QString CleanEndMarkPath(const QString &databasePath)
{
    return databasePath + u"-clean"_qs;
}

bool WriteCleanEndMark(const QString &databasePath)
{
    const std::optional<QByteArray> description = describe(databasePath);
    if (!description)
        return false;
    QSaveFile mark(CleanEndMarkPath(databasePath));
    // QSaveFile writes to a temporary file and renames it only on commit, so the mark is either
    // whole or absent.
    return mark.open(QIODevice::WriteOnly) && mark.write(*description) == description->size() && mark.commit();
}

bool TakeCleanEndMark(const QString &databasePath)
{
    const QString markPath = CleanEndMarkPath(databasePath);
    QFile mark(markPath);
    if (!mark.open(QIODevice::ReadOnly))
        return false;
    // At most 4096 bytes are read, which is more than the one line describe produces.
    const QByteArray recorded = mark.read(4096);
    mark.close();
    // If the mark cannot be removed, the function answers false before anything is compared.
    if (!QFile::remove(markPath))
        return false;
    for (const char *companion : {"-journal", "-wal"}) {
        if (QFile::exists(databasePath + QLatin1String(companion)))
            return false;
    }
    // When the file cannot be described, the empty optional compares unequal to the recorded
    // bytes, so the answer is false.
    return describe(databasePath) == recorded;
}

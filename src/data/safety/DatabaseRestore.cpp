#include "DatabaseRestore.h"

#include "BackupError.h"
#include "DatabaseBackups.h"
#include "DatabaseCheck.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The files beside the database that the engine reads with it: a journal it
// would play back, a log of committed pages it would read.
const QStringList kCompanions{u"-journal"_qs, u"-wal"_qs, u"-shm"_qs};

// Writes what the system still holds of the file (or folder) to the disk.
bool syncToDisk(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

void removeWithCompanions(const QString &path)
{
    QFile::remove(path);
    for (const QString &companion : kCompanions)
        QFile::remove(path + companion);
}

QString incomingPath(const QString &programFolder)
{
    return programFolder + u"cheque.db.restoring"_qs;
}

BackupError refused(const QString &source, const QStringList &problems)
{
    return BackupError(QStringLiteral("فايل «%1» سالم نيست و پايگاه داده از آن بازيابي نشد:\n").arg(Isolated(source))
                       + problems.join(u'\n'));
}

// Copies what the engine reads of `source` into `incoming`, in the program's
// rollback-journal mode: the pages committed in a log beside a source in
// write-ahead-log mode are read with it, and what the copy holds is what was
// committed.
void copyThroughEngine(const QString &source, const QString &incoming)
{
    if (!QFileInfo(source).isFile())
        throw refused(source, {QStringLiteral("فايل «%1» پيدا نشد.").arg(Isolated(source))});
    try {
        {
            SqlDatabase reading;
            reading.open(source, SqlDatabase::Access::ReadOnly);
            reading.backupTo(incoming);
        }
        SqlDatabase copy;
        copy.open(incoming);
        copy.execute(u"pragma journal_mode = delete"_qs);
    } catch (const DatabaseError &error) {
        removeWithCompanions(incoming);
        throw refused(source, {error.message()});
    }
}

QString keepCurrent(const QString &programFolder, const QString &current, const QString &source, int keep)
{
    if (!QFileInfo::exists(current))
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    try {
        SqlDatabase database;
        database.open(current);
        if (CheckDatabase(database, CheckDepth::Quick).isEmpty())
            return TakeBackup(database, programFolder, BackupKind::Restore, keep, now, {source});
    } catch (const DatabaseError &) {
        // Too damaged for the engine: kept byte for byte below.
    }
    return KeepDamagedCopy(current, programFolder, keep, now, {source});
}

} // namespace

void RemoveUnfinishedRestore(const QString &programFolder)
{
    const QString incoming = incomingPath(programFolder);
    removeWithCompanions(incoming);
    removeWithCompanions(incoming + u".part"_qs);
}

QString RestoreDatabase(const QString &programFolder, const QString &source, int keep)
{
    RemoveUnfinishedRestore(programFolder);
    const QString incoming = incomingPath(programFolder);
    copyThroughEngine(source, incoming);
    // The copy is what takes the database's place, so the copy is what is
    // checked.
    const QStringList problems = CheckDatabaseFile(incoming, CheckDepth::Full);
    if (!problems.isEmpty()) {
        removeWithCompanions(incoming);
        throw refused(source, problems);
    }
    if (!syncToDisk(incoming)) {
        removeWithCompanions(incoming);
        throw BackupError(
            QStringLiteral("فايل «%1» در پوشه برنامه نوشته نشد و پايگاه داده تغيير نکرد.").arg(Isolated(source)));
    }

    const QString current = programFolder + u"cheque.db"_qs;
    QString kept;
    try {
        kept = keepCurrent(programFolder, current, source, keep);
    } catch (...) {
        removeWithCompanions(incoming);
        throw;
    }
    for (const QString &companion : kCompanions)
        QFile::remove(current + companion);
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(current).constData()) != 0) {
        removeWithCompanions(incoming);
        throw BackupError(
            QStringLiteral("فايل «%1» جاي پايگاه داده را نگرفت و پايگاه داده تغيير نکرد.").arg(Isolated(source)));
    }
    syncToDisk(programFolder);
    return kept;
}

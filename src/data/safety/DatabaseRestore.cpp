#include "DatabaseRestore.h"

#include "BackupError.h"
#include "DatabaseBackups.h"
#include "DatabaseCheck.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

QString keepCurrent(const QString &programFolder, const QString &current, int keep)
{
    if (!QFileInfo::exists(current))
        return {};
    try {
        SqlDatabase database;
        database.open(current);
        if (CheckDatabase(database, CheckDepth::Quick).isEmpty())
            return TakeBackup(database, programFolder, BackupKind::Restore, keep);
    } catch (const DatabaseError &) {
        // Too damaged for the engine: kept byte for byte below.
    }
    return KeepDamagedCopy(current, programFolder, keep);
}

} // namespace

QString RestoreDatabase(const QString &programFolder, const QString &source, int keep)
{
    const QStringList problems = CheckDatabaseFile(source, CheckDepth::Full);
    if (!problems.isEmpty()) {
        throw BackupError(QStringLiteral("فايل «%1» سالم نيست و پايگاه داده از آن بازيابي نشد:\n").arg(Isolated(source))
                          + problems.join(u'\n'));
    }

    const QString current = programFolder + u"cheque.db"_qs;
    const QString kept = keepCurrent(programFolder, current, keep);

    const QString incoming = current + u".restoring"_qs;
    QFile::remove(incoming);
    if (!QFile::copy(source, incoming) || !syncToDisk(incoming)) {
        QFile::remove(incoming);
        throw BackupError(QStringLiteral("فايل «%1» در پوشه برنامه نوشته نشد و پايگاه داده تغيير نکرد.")
                              .arg(Isolated(source)));
    }
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFile::WriteOwner);
    QFile::remove(current + u"-journal"_qs);
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(current).constData()) != 0) {
        QFile::remove(incoming);
        throw BackupError(QStringLiteral("فايل «%1» جاي پايگاه داده را نگرفت و پايگاه داده تغيير نکرد.")
                              .arg(Isolated(source)));
    }
    syncToDisk(programFolder);
    return kept;
}

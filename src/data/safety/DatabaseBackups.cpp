/*
 * Names, lists, writes and prunes the database backups kept in the backup folder under the program
 * folder. A backup's name carries its Shamsi date, its time, its kind and a sequence number for
 * names taken within one second. ListBackups parses names with the same pattern and sorts them
 * newest first; RemoveOldBackups, TakeStartBackup and NewestGoodBackup rely on that order.
 * TakeBackup finds a free name, clears the leftovers of killed writers, writes the copy while
 * holding the folder lock shared, and then prunes to keep, sparing the paths it is given.
 * RemoveUnfinishedBackups deletes anything only when it can hold that lock exclusively.
 */
#include "DatabaseBackups.h"

#include "BackupError.h"
#include "DatabaseCheck.h"
#include "FileLock.h"

#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"
#include "texts/SolarHijri.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Used when the backup/keep setting is missing, is not a number or is not above zero.
constexpr int kDefaultKeep = 30;

// The groups are: 1, the date as eight digits; 2, the time as HHmmss; 3, the kind name; 4, an
// optional sequence. For example, the second manual backup taken in one second ends in
// -manual-2.db.
const QString kBackupName =
    uR"(cheque-(\d{8})-(\d{6})-(start|manual|upgrade|update|restore|damaged)(?:-(\d+))?\.db)"_qs;

const QRegularExpression &backupName()
{
    static const QRegularExpression pattern(u'^' + kBackupName + u'$');
    return pattern;
}

// What a backup being written leaves when its writer is killed: the copy
// not yet renamed to its name, and the engine's journal of it.
const QRegularExpression &unfinishedBackupName()
{
    // Matches a backup name followed by .part, either alone or with -journal, -wal or -shm after
    // it.
    static const QRegularExpression pattern(u'^' + kBackupName + uR"(\.part(?:-journal|-wal|-shm)?$)"_qs);
    return pattern;
}

// Whether the two paths name one file, however they are spelt.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first
    {
    }, second{};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    // The same device and inode means one file, even through another spelling or a link. A path
    // that cannot be stat'ed never matches.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

struct KindRow
{
    BackupKind kind;
    QString name; // in the file name
    QString text; // for the user
};

const QList<KindRow> &kindRows()
{
    static const QList<KindRow> rows{
        {BackupKind::Start, u"start"_qs, u"شروع برنامه"_qs},
        {BackupKind::Manual, u"manual"_qs, u"به درخواست کاربر"_qs},
        {BackupKind::Upgrade, u"upgrade"_qs, u"پيش از ارتقاي پايگاه داده"_qs},
        {BackupKind::Update, u"update"_qs, u"پيش از بروز رساني"_qs},
        {BackupKind::Restore, u"restore"_qs, u"پيش از بازيابي"_qs},
        {BackupKind::Damaged, u"damaged"_qs, u"نسخه فايل آسيب ديده"_qs},
    };
    return rows;
}

const KindRow &kindRow(BackupKind kind)
{
    for (const KindRow &row : kindRows()) {
        if (row.kind == kind)
            return row;
    }
    // Any kind without a row falls back to the first row, start.
    return kindRows().constFirst();
}

std::optional<BackupKind> kindNamed(const QString &name)
{
    for (const KindRow &row : kindRows()) {
        if (row.name == name)
            return row.kind;
    }
    return std::nullopt;
}

QString nameFor(const QString &shamsiDate, const QTime &time, BackupKind kind, int sequence)
{
    QString name = u"cheque-"_qs + shamsiDate + u'-' + time.toString(u"HHmmss"_qs) + u'-' + BackupKindName(kind);
    // The first backup taken in a second has no suffix, so its name matches the pattern without
    // group 4.
    if (sequence > 1)
        name += u'-' + QString::number(sequence);
    return name + u".db"_qs;
}

// A new name for a backup taken at `now`, one no file has yet.
QString newBackupPath(const QString &programFolder, BackupKind kind, const QDateTime &now,
                      const QString &ending = u".db"_qs)
{
    const QString folder = BackupFolder(programFolder);
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("پوشه پشتيبان «%1» ساخته نشد.").arg(Isolated(folder)));
    const QString date = SolarHijri::ShamsiFromDate(now.date());
    // Tries sequence 1, 2 and onward until no file has the name. The loop ends only by returning.
    for (int sequence = 1;; ++sequence) {
        QString path = folder + nameFor(date, now.time(), kind, sequence);
        // Replaces the trailing .db with ending; for example, an ending of .db.part gives a name
        // ending in -start.db.part.
        path.replace(path.size() - 3, 3, ending);
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

QString NewBackupPath(const QString &programFolder, BackupKind kind, const QDateTime &now, const QString &ending)
{
    return newBackupPath(programFolder, kind, now, ending);
}

QString BackupFile::fileName() const
{
    return QFileInfo(path).fileName();
}

QString BackupKindName(BackupKind kind)
{
    return kindRow(kind).name;
}

QString BackupKindText(BackupKind kind)
{
    return kindRow(kind).text;
}

QString BackupFolder(const QString &programFolder)
{
    return programFolder + u"backup/"_qs;
}

QList<BackupFile> ListBackups(const QString &programFolder)
{
    QList<BackupFile> backups;
    const QDir folder(BackupFolder(programFolder));
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = backupName().match(file.fileName());
        if (!match.hasMatch())
            continue;
        BackupFile backup;
        backup.path = file.absoluteFilePath();
        backup.shamsiDate = match.captured(1);
        backup.time = QTime::fromString(match.captured(2), u"HHmmss"_qs);
        // The pattern lists exactly the kind names of kindRows, so a matched name always finds its
        // kind here.
        backup.kind = kindNamed(match.captured(3)).value_or(BackupKind::Manual);
        backup.sequence = match.captured(4).isEmpty() ? 1 : match.captured(4).toInt();
        backup.size = file.size();
        backup.written = file.lastModified();
        // A time the pattern accepts but QTime rejects, such as 256199, is skipped.
        if (backup.time.isValid())
            backups.append(backup);
    }
    // The date text yyyymmdd orders as the dates do; within one second the
    // file written last is the newest.
    std::sort(backups.begin(), backups.end(), [](const BackupFile &a, const BackupFile &b) {
        // Comparing the tuples with > sorts newest first. The write time breaks ties within one
        // second, and after it the sequence does.
        return std::tie(a.shamsiDate, a.time, a.written, a.sequence)
            > std::tie(b.shamsiDate, b.time, b.written, b.sequence);
    });
    return backups;
}

int BackupsToKeep()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    bool ok = false;
    // The value is read as text and trimmed, so " 10 " counts as 10. The value comes from the
    // per-user ini settings.
    const int keep = settings.value(u"backup/keep"_qs).toString().trimmed().toInt(&ok);
    return ok && keep > 0 ? keep : kDefaultKeep;
}

QString TakeBackup(SqlDatabase &database, const QString &programFolder, BackupKind kind, int keep, const QDateTime &now,
                   const QStringList &spare)
{
    const QString path = newBackupPath(programFolder, kind, now);
    // Leftovers are removed after the new name has been found, before this writer takes its own
    // shared lock.
    RemoveUnfinishedBackups(programFolder);
    {
        // The shared lock lasts only for the copy and is released at the end of the block, before
        // pruning takes its turn.
        FileLock writing;
        writing.lock(BackupFolder(programFolder), FileLock::Mode::Shared, true);
        database.backupTo(path);
    }
    // The new backup is added to spare, so pruning cannot remove it even when it is not among the
    // newest keep files.
    RemoveOldBackups(programFolder, keep, spare + QStringList{path});
    return path;
}

QString KeepDamagedCopy(const QString &path, const QString &programFolder, int keep, const QDateTime &now,
                        const QStringList &spare)
{
    const QString copy = newBackupPath(programFolder, BackupKind::Damaged, now);
    // A failed copy may leave a partial file, so it is removed before the error is thrown.
    if (!QFile::copy(path, copy)) {
        QFile::remove(copy);
        throw BackupError(QStringLiteral("از فايل «%1» نسخه اي در پوشه پشتيبان نوشته نشد.").arg(Isolated(path)));
    }
    RemoveOldBackups(programFolder, keep, spare + QStringList{copy});
    return copy;
}

void RemoveUnfinishedBackups(const QString &programFolder)
{
    // Every writer holds the backup folder shared while it writes, so a file
    // another process is writing is never taken for a leftover.
    FileLock alone;
    // While any other holder keeps the folder locked, nothing is removed this time.
    if (!alone.lock(BackupFolder(programFolder), FileLock::Mode::Exclusive))
        return;
    for (const QFileInfo &file : QDir(BackupFolder(programFolder)).entryInfoList(QDir::Files)) {
        if (unfinishedBackupName().match(file.fileName()).hasMatch())
            QFile::remove(file.absoluteFilePath());
    }
}

std::optional<QString> TakeStartBackup(SqlDatabase &database, const QString &programFolder, int keep,
                                       const QDateTime &now)
{
    const QString today = SolarHijri::ShamsiFromDate(now.date());
    const QList<BackupFile> backups = ListBackups(programFolder);
    // At most one start backup is taken per Shamsi day: any start backup dated today skips it.
    const bool takenToday = std::any_of(backups.begin(), backups.end(), [&](const BackupFile &backup) {
        return backup.kind == BackupKind::Start && backup.shamsiDate == today;
    });
    if (takenToday)
        return std::nullopt;
    return TakeBackup(database, programFolder, BackupKind::Start, keep, now);
}

void RemoveOldBackups(const QString &programFolder, int keep, const QStringList &spare)
{
    const QList<BackupFile> backups = ListBackups(programFolder);
    // The list is newest first, so indexes from keep onward are the older backups, and a keep
    // below 1 still leaves the newest. For example, keep 30 with 33 backups removes the three
    // oldest that are not spared.
    for (qsizetype i = std::max(keep, 1); i < backups.size(); ++i) {
        const bool spared = std::any_of(spare.cbegin(), spare.cend(),
                                        [&](const QString &kept) { return sameFile(kept, backups[i].path); });
        if (!spared)
            QFile::remove(backups[i].path);
    }
}

std::optional<BackupFile> NewestGoodBackup(const QString &programFolder)
{
    for (const BackupFile &backup : ListBackups(programFolder)) {
        // The list is newest first, so the first backup whose quick check returns an empty result
        // is the newest one that passes. If none passes, the result is nullopt.
        if (CheckDatabaseFile(backup.path, CheckDepth::Quick).isEmpty())
            return backup;
    }
    return std::nullopt;
}

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlDatabase;

// The backups of cheque.db, kept in the folder "backup" beside it. Each is a
// complete database file named after the Solar Hijri date and the time it was
// taken and why:
//
//   backup/cheque-14050924-083015-start.db
//
// A second backup in the same second of the same kind gets "-2", "-3", ...
// before ".db". Only files named so are backups: nothing else in the folder is
// listed or removed.

// Why a backup was taken.
enum class BackupKind {
    Start,   // the first start of the program on a day
    Manual,  // asked for (the backups window, cheque-cli backup)
    Upgrade, // before the program's own schema upgrade
    Update,  // before an online update
    Restore, // the database a restore replaced
    Damaged, // a byte copy of a file too damaged to back up otherwise
};

struct BackupFile
{
    QString path;
    QString shamsiDate; // yyyymmdd
    QTime time;
    BackupKind kind = BackupKind::Manual;
    int sequence = 1;
    qint64 size = 0;
    // When the file was written: what orders two backups of the same second.
    QDateTime written;

    QString fileName() const;
};

// The name part of a kind in the file name ("start", ...) and its Persian words.
QString BackupKindName(BackupKind kind);
QString BackupKindText(BackupKind kind);

// programFolder (with its trailing '/') + "backup/".
QString BackupFolder(const QString &programFolder);

// The backups in the folder, newest first.
QList<BackupFile> ListBackups(const QString &programFolder);

// How many backups are kept: the setting "backup/keep" of the user's INI file
// (see ShellSettings), 30 when it is missing or not a whole number above 0.
int BackupsToKeep();

// A free name in backup/ for a new backup of `kind` taken `now`, ending in
// `ending` instead of ".db" (the folder is made when missing).
QString NewBackupPath(const QString &programFolder, BackupKind kind, const QDateTime &now, const QString &ending);

// Copies the open `database` into a new backup of `kind` through the
// engine's online backup, then removes all but the newest `keep` backups,
// sparing the new one and those in `spare` (RemoveOldBackups). Before it
// writes, what killed backups left is removed (RemoveUnfinishedBackups).
// Returns the new file's path. Throws DatabaseError or BackupError; a failed
// backup leaves no file behind.
QString TakeBackup(SqlDatabase &database, const QString &programFolder, BackupKind kind, int keep,
                   const QDateTime &now = QDateTime::currentDateTime(), const QStringList &spare = {});

// Copies the file at `path` byte for byte into a backup of kind Damaged, for
// a database the engine cannot read; then keeps the newest `keep`, sparing
// the copy and `spare`. Returns the copy's path. Throws BackupError.
QString KeepDamagedCopy(const QString &path, const QString &programFolder, int keep,
                        const QDateTime &now = QDateTime::currentDateTime(), const QStringList &spare = {});

// The start-up backup, at most one a day: taken unless a Start backup of the
// Solar Hijri date of `now` is in the folder. The path of the backup taken, or
// nothing when today's was there already. Throws as TakeBackup.
std::optional<QString> TakeStartBackup(SqlDatabase &database, const QString &programFolder, int keep,
                                       const QDateTime &now = QDateTime::currentDateTime());

// Removes all but the newest `keep` backups. The files in `spare` (the
// backup being restored, the one just taken: a clock set back makes it the
// oldest) stay whatever their age, however their paths are spelt.
void RemoveOldBackups(const QString &programFolder, int keep, const QStringList &spare = {});

// Removes what a backup whose writer was killed left in the backup folder
// (its unfinished copy "….db.part" and the engine's journal of it), unless a
// backup is being written at that moment.
void RemoveUnfinishedBackups(const QString &programFolder);

// The newest backup that passes the quick check, if any.
std::optional<BackupFile> NewestGoodBackup(const QString &programFolder);

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Backups of the office's database server, taken by the server's own tools:
// pg_dump's custom format, named as the file's backups are but ending in
// ".dump", in the same backup/ folder. The connection string carries no
// password: pg_dump and pg_restore read ~/.pgpass as the program does.

// Writes a backup of the server database `connection` into backup/ of
// `programFolder` and returns its path. Throws BackupError with the tool's
// own words; a failed backup leaves no file behind.
QString TakeServerBackup(const QString &connection, const QString &programFolder,
                         const QDateTime &now = QDateTime::currentDateTime());

// Whether `file` is a whole pg_dump archive: its problems, one a line,
// empty when it is one.
QStringList CheckServerBackup(const QString &file);

// Puts the archive `file` in the place of the server database's tables, in
// one transaction: a restore that fails leaves the server as it was. Throws
// BackupError.
void RestoreServerBackup(const QString &connection, const QString &file);

// Whether `file` is a server backup rather than a copy of cheque.db.
bool IsServerBackup(const QString &file);

#pragma once

#include <QString>

// Which database the program and cheque-cli work on: cheque.db in the
// program folder, or the PostgreSQL server an office shares, named by
// `[database] server=` in the user's settings (a libpq connection string or
// URI) or by `--server` on the command line, which wins. Empty: the file.
QString DatabaseServer();
// The command line's choice for this process.
void SetDatabaseServer(const QString &connection);

// DatabaseServer(), for connecting to it: a connection string that carries a
// password is refused with a Persian UserError, since a password belongs in
// the user's ~/.pgpass (or PGPASSWORD), not in a settings file or a command
// line others can read.
QString CheckedDatabaseServer();

#pragma once

#include <QList>
#include <QString>

class SqlDatabase;

// The program's tables on a PostgreSQL server: the same tables, columns,
// keys and rows as the file, in the server's words.

// The user admin of a new database: the initial password the first-run
// notice shows, and what users keeps of it (pass, pass_hash).
struct DeliveredAdmin
{
    QString initialPassword;
    QString pass;
    QString passHash;
};

// Makes the program's tables on an empty server database, at the newest
// schema step, in one transaction: with `admin`, also the delivered rows and
// that user admin. Throws DatabaseError; a database that already holds a
// table of the program is refused untouched.
void CreateServerDatabase(SqlDatabase &server, const DeliveredAdmin *admin);

// One table's rows and the sum of its amount column (0 where it has none).
struct TableTally
{
    QString table;
    qint64 rows = 0;
    double amount = 0;
};

// Copies every row of every table of the file `file`, at the newest schema
// step, into the empty server database `server` (CreateServerDatabase
// without rows first; the rows its steps deliver give way to the file's),
// in one transaction, and returns the tallies of both
// sides, file first, which the caller compares. The day sums the triggers
// keep are made by the server's triggers as the cheques arrive, and compared
// like the rest. Throws DatabaseError; a server database with users (made by
// server-init, or copied to before) is refused untouched.
QList<TableTally> CopyToServer(SqlDatabase &file, SqlDatabase &server, QList<TableTally> *serverTallies);

// The tallies of every table of the program on `database`.
QList<TableTally> TallyTables(SqlDatabase &database);

// Sets the series of each identity column past the greatest number stored,
// so that the next row the program adds takes a free number.
void AdvanceServerSeries(SqlDatabase &server);

#pragma once

#include "UpdateVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SqlDatabase;

// A package's sql_script.sql (UTF-8) brings the database up to the package's
// schema: one entry a line, "version,statement" followed by one final
// character that is not part of the statement (the version is the text before
// the first comma; a line without a comma has an empty version; empty lines
// are skipped). The statements of the lines whose version is newer than
// currentVersion (CompareVersions), in file order.
QStringList SelectSchemaStatements(const QByteArray &script, const QString &currentVersion = kProgramVersion);

// The statements are run under these refusals, with UpdateError naming the
// statement and saying why: a statement that would end, begin or nest the one
// transaction they run in (commit, begin, savepoint, ...), one that attaches
// or detaches a database, and one that uses pragma writable_schema.

// Tries the statements before the database is touched: in order, on an empty
// database in memory that holds the schema of `database` (its tables,
// indexes, views and triggers, without their rows), under the refusals above.
// A statement that does not parse, names what is not there or is refused
// throws UpdateError. What depends on the rows (a unique index over repeated
// values, say) can only fail when the statements run.
void CheckSchemaStatements(const QStringList &statements, SqlDatabase &database);

// Writes the statements, one a line, to selectedPath, and then runs them in
// that order in ONE transaction on `database`: when any of them fails, every
// one is rolled back, the database is as it was and UpdateError names the
// statement and the reason. Nothing selected runs nothing.
void RunSchemaStatements(const QStringList &statements, const QString &selectedPath, SqlDatabase &database);

#pragma once

#include <QString>
#include <QStringList>

class SqlDatabase;

// How deep a database is examined. Quick is the engine's quick check (every
// page readable and well formed, without comparing indexes with their tables)
// and whether the file is the program's database for its schema step
// (SchemaProblems): fast enough for every opening, and blind to rows that
// break a rule of their table (a damaged file is not worked on; wrong data in
// a sound file is the user's to mend). Full adds the whole integrity
// check, those rows and the foreign-key check. Schema is only whether the
// file is the program's database (SchemaProblems), for a file the program
// knows to be exactly as it left it (CleanEndMark).
enum class CheckDepth { Schema, Quick, Full };

// What is wrong with the open database, one Persian line a problem; empty
// when nothing is. Reads only.
QStringList CheckDatabase(SqlDatabase &database, CheckDepth depth);

// The same for the file at `path`, opened read-only for the check: a missing
// file, a file that is not an SQLite database or one the engine cannot read
// is a problem like any other. Nothing is written to the file.
QStringList CheckDatabaseFile(const QString &path, CheckDepth depth);

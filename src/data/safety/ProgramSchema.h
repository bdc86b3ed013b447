#pragma once

#include <QString>
#include <QStringList>

class SqlDatabase;

// The tables of the delivered database, the text of db/schema.sql built into
// the program (the build makes cheque.db from the same file).
QString DeliveredSchema();
// The configuration rows of the delivered database, db/rows.sql.
QString DeliveredRows();

// What makes the open database another than the program's, one Persian line
// a finding; empty when it is the program's. Reads only.
//
// The database must hold its texts in UTF-8, the encoding whose bytes the
// program's code page passes through unchanged; its schema step
// ("schema_step", see SchemaUpgrade) must be one this program knows; and it
// is compared with the program's own database at that step, made in memory
// from DeliveredSchema and the schema steps, as the build makes cheque.db:
// every table of the program is there as a table, with each of its columns as
// the program declares it (type, NOT NULL, default, primary key, reference);
// there is no trigger and no view the program does not make, since those
// change what the program's own statements do; and users has someone to log
// in. A table or a column the program does not know is left alone when the
// program's statements cannot trip over it (a table, or a column that may be
// left empty): an update's schema script adds those.
QStringList SchemaProblems(SqlDatabase &database);

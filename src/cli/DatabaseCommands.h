#pragma once

#include <QString>
#include <QStringList>

// The database's safety from the command line. Each takes
// "--program-dir DIR" (default: the program folder) and exits 0 when done,
// 1 when it failed or found something wrong ("error: " and the Persian reason
// on standard error), 2 on bad usage.
//
//   backup              a backup of cheque.db into backup/, its path printed
//   verify [FILE]       the full check of cheque.db (or FILE): each problem a
//                       line, or "ok"; exit 1 when there is any problem
//   restore FILE        FILE, checked first, replaces cheque.db; refused while
//                       the program or another restore runs on the folder
//                       (ProgramLock); the replaced database is kept in
//                       backup/ and that copy's path printed
int runBackup(const QStringList &args);
int runVerify(const QStringList &args);
int runRestore(const QStringList &args);
//   due [--days N]      the issued cheques falling due in the next N days
//                       (default 7), one a line: register number, cheque
//                       number, date yyyy/mm/dd, amount in Rials, payee and
//                       bank, separated by tabs; with --received the
//                       received cheques to collect instead (id, serial,
//                       date, amount, drawer, bank), with --all both, each
//                       line beginning with "pay" or "collect"
int runDue(const QStringList &args);
//   unregistered        the cheques printed longer ago than the setting
//                       [sayad] register_within_hours (default 24) and not
//                       registered in the Sayad system, earliest printed
//                       first, one a line: register number, cheque number,
//                       Sayad identifier, date, amount, payee and when it
//                       was first printed, separated by tabs
int runUnregistered(const QStringList &args);

// With "--server URI" (or the settings' [database] server=) every command
// works on the office's PostgreSQL server instead: backup writes a pg_dump
// archive into backup/, verify checks one, restore puts one back.
//
//   server-init         the program's tables, delivered rows and the user
//                       admin on an empty server database
//   server-copy         cheque.db (at the newest schema step) copied into an
//                       empty server database in one transaction; each
//                       table's rows and amount sums of both sides printed,
//                       exit 1 when they differ
int runServerInit(const QStringList &args);
int runServerCopy(const QStringList &args);

// The lines of --help that describe them.
QString databaseCommandsUsage();

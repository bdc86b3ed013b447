#pragma once

#include <QStringList>

class SqlDatabase;

// What the program does for the safety of the database once the user has
// logged in, holding the program folder (ProgramLock): the removal of what a
// killed backup or restore left, the day's start-up backup, then, when the program's schema has
// grown, a backup of kind Upgrade and the upgrade. A backup that fails does not
// stop the program nor the upgrade (each step is a transaction of its own);
// the returned Persian messages, one a failure, are told to the user once.
QStringList SafeguardAtStart(SqlDatabase &database, const QString &programFolder, int keep);

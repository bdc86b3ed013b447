#pragma once

#include <QString>

// Puts the database file `source` (a backup) in the place of programFolder +
// "cheque.db", for a caller that holds the program folder (ProgramLock) and
// has no connection open on cheque.db:
//
// 1. `source` is read through the engine into a copy beside cheque.db, so
//    that what was committed is what is copied (a source in write-ahead-log
//    mode with pages in its log included), and the copy is put in the
//    program's rollback-journal mode;
// 2. the copy passes the full check (CheckDatabaseFile), or the restore is
//    refused with what is wrong and nothing changes;
// 3. the current cheque.db, when there is one, is kept as a backup of kind
//    Restore, or as a byte copy of kind Damaged when the engine cannot read
//    it, and the rotation of the backups spares `source`; when neither can be
//    written the restore is refused;
// 4. the copy, synced to the disk, is renamed over cheque.db in one step, so
//    cheque.db is at every moment either the old database or the whole new
//    one. The journal or log a crash may have left beside the old file goes
//    with it, so that it is never played into the new one.
//
// Returns the path of the copy kept in step 3 (empty when there was no
// cheque.db). Throws BackupError or DatabaseError.
QString RestoreDatabase(const QString &programFolder, const QString &source, int keep);

// Removes the copy a restore that was killed left beside cheque.db, for a
// caller that holds the program folder.
void RemoveUnfinishedRestore(const QString &programFolder);

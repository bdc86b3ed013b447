#pragma once

#include <QString>

// Puts the database file `source` (a backup) in the place of programFolder +
// "cheque.db", for a caller that holds the program folder (ProgramLock) and
// has no connection open on cheque.db:
//
// 1. `source` passes the full check (CheckDatabaseFile), or the restore is
//    refused with what is wrong and nothing changes;
// 2. the current cheque.db, when there is one, is kept as a backup of kind
//    Restore, or as a byte copy of kind Damaged when the engine cannot read
//    it; when neither can be written the restore is refused;
// 3. `source` is copied beside cheque.db, synced to the disk and renamed over
//    it in one step, so cheque.db is at every moment either the old database
//    or the whole new one. The journal a crash may have left beside the old
//    file goes with it, so that it is never played into the new one.
//
// Returns the path of the copy kept in step 2 (empty when there was no
// cheque.db). Throws BackupError or DatabaseError.
QString RestoreDatabase(const QString &programFolder, const QString &source, int keep);

#pragma once

class DatabaseUnusableError;

// The start of a program whose cheque.db cannot be worked on: says what is
// wrong with it, naming the file, and offers the newest backup that passes
// the quick check. Answered Yes, that backup takes the file's place (the file
// itself is kept in backup/) and the database is open again: true. Without
// such a backup, answered No, or when the restore is refused (told in the
// plain message box): false, and nothing has been written into the file.
bool OfferNewestGoodBackup(const DatabaseUnusableError &error);

#pragma once

#include <QString>

// The mark the program leaves beside the database when it ends cleanly, so
// that its next start may open the file without reading it all for the quick
// check. It is a small file of its own ("cheque.db-clean" beside
// "cheque.db"), never a row of the database it vouches for: a crash in the
// middle of a write could leave such a row saying the file is sound. It
// holds what the file looked like once the program's last write was on the
// disk and its connection closed: the device and inode, the size, the times
// of the last change of contents and of the file's record, and the engine's
// change counter from the file's header.

// The mark's path for the database at `databasePath`.
QString CleanEndMarkPath(const QString &databasePath);

// Marks the database at `databasePath` as the program leaves it. Only for a
// file no connection of the process holds open any longer. False when the
// mark could not be written (the next start then checks the whole file).
bool WriteCleanEndMark(const QString &databasePath);

// True when the database at `databasePath` is exactly as the mark says the
// program left it and nothing beside it would change what the engine reads
// (no journal, no write-ahead log). The mark is removed first, whatever the
// answer, so that a program killed from here on leaves none: a mark that
// cannot be removed vouches for nothing.
bool TakeCleanEndMark(const QString &databasePath);

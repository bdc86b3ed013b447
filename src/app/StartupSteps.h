#pragma once

#include <QString>

class SqlDatabase;

// The work the main window does when it first shows, each step callable on
// its own.

// Empties the update's scratch folder `programFolder` + "temp" with
// DeleteFilesByMask and removes it, never following a link: a "temp" that is
// a link is removed itself, links inside it are removed as links. True when
// there was no such folder or it is gone; false when it could not be removed
// (a file resisted deletion or it holds a sub-folder).
bool RemoveTempFolder(const QString &programFolder);

// Counts this start: the parameter "run_num" + 1, written back as decimal
// text in one statement. False, with nothing written, when "run_num" does not
// hold a sane count (RunNumber).
bool CountProgramStart(SqlDatabase &database);

// The Persian messages of the two failures above, for the error box.
QString TempFolderErrorMessage(const QString &programFolder);
QString RunCounterErrorMessage(const QString &value);

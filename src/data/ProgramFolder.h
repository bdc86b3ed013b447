#pragma once

#include <QString>

// Where the program's files are. Two folders, each with a trailing '/':
//  - the program folder, of the executable: the delivered cheque.db, reports/,
//    ChequePic/ and the help file, read from;
//  - the data folder, of what the program writes: cheque.db, backup/, temp/,
//    downloads/, ChequePic/, sql_log.txt and the folder's lock.
// A build folder (the executable beside its cheque.db) is both, as it is.
// Installed from the Debian package, the program folder is read-only and
// marked by a file named `packaged`; each user's data folder is then
// $XDG_DATA_HOME/delvan-cheque/, made at the user's first start from the
// delivered files (PrepareDataFolder), so that no two users share a database.
//
// The one override: the environment variable CHEQUE_PROGRAM_DIR names a folder
// that is both. Tests use it to run the program on a copy of the delivered
// folder; an administrator may use it to run on a folder of his choice.
struct ProgramPlaces
{
    QString programFolder;
    QString dataFolder;
    bool packaged = false;
};

// The places for the override folder (empty: none), the executable's folder
// and the user's data home ($XDG_DATA_HOME or its default).
ProgramPlaces PlacesFor(const QString &overrideFolder, const QString &executableFolder, const QString &dataHome);

// The places of this process.
ProgramPlaces Places();
QString ProgramFolder();
QString DataFolder();
// True when the program runs from the Debian package: its files are the
// package manager's, and updates come from it.
bool InstalledFromPackage();

// The name of the file that marks a program folder installed from the package.
inline constexpr auto kPackagedMarkFile = "packaged";

// Makes the data folder of `places` when the program runs from the package:
// the folder (for its owner only), the user's own copy of the delivered
// cheque.db when there is none yet, and the delivered cheque pictures the
// folder lacks (a picture the user replaced is kept). Each copy is written
// under a scratch name and renamed, so that a start cut short leaves no half
// database behind. Nothing to do for a build folder. Throws UserError, in
// Persian, when a folder or a copy cannot be made.
void PrepareDataFolder(const ProgramPlaces &places);
void PrepareDataFolder();

// The page template `fileName` of the folder `reportsFolder`, or of the
// program folder's reports/ when that is empty.
QString ReportTemplatePath(const QString &reportsFolder, const QString &fileName);

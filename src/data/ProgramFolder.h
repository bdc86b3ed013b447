#pragma once

#include <QString>

// The program folder: the folder of the executable, with a trailing '/'.
// cheque.db, reports/, ChequePic/, temp/ and the help file are found under it.
//
// The one override: the environment variable CHEQUE_PROGRAM_DIR names another
// folder. Tests use it to run the program on a copy of the delivered folder.
QString ProgramFolder();

// The page template `fileName` of the folder `reportsFolder`, or of the
// program folder's reports/ when that is empty.
QString ReportTemplatePath(const QString &reportsFolder, const QString &fileName);

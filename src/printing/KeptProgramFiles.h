#pragma once

#include "platform/report/WholeFile.h"

#include <QString>
#include <QStringList>

// The files of a program folder that no printed output may replace: the
// database and its journals (-journal, -wal, -shm, there or not), the backups
// (everything under backup/), the templates (reports/), the cheque pictures
// (ChequePic/), the programs themselves, the help file, the update settings
// and the SQL log; and `alsoKept` (the user's settings, kept outside the
// folder). `programFolder` ends with '/'.
KeptPlaces ProgramKeptPlaces(const QString &programFolder, const QStringList &alsoKept = {});

// From here on, every output the whole-file writer makes refuses the kept
// files of the program folder in force at the time of writing.
void KeepProgramFiles(const QStringList &alsoKept = {});

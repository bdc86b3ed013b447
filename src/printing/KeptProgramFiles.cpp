#include "KeptProgramFiles.h"

#include "data/ProgramFolder.h"
#include "data/safety/ProgramLock.h"

KeptPlaces ProgramKeptPlaces(const QString &programFolder, const QStringList &alsoKept)
{
    KeptPlaces kept;
    const QString database = programFolder + u"cheque.db"_qs;
    kept.files = {database, database + u"-journal"_qs, database + u"-wal"_qs, database + u"-shm"_qs,
                  // The copy a restore checks before it takes the database's
                  // place, and the lock that tells other processes the folder
                  // is in use: replacing either would let a restore run
                  // under a working program.
                  database + u".restoring"_qs, programFolder + ProgramLock::FileName(),
                  programFolder + u"Delvan_Tarsim_Cheque"_qs, programFolder + u"cheque-cli"_qs,
                  programFolder + u"Delvan_cheque.chm"_qs, programFolder + u"update.ini"_qs,
                  programFolder + u"sql_log.txt"_qs};
    kept.files += alsoKept;
    kept.folders = {programFolder + u"backup"_qs, programFolder + u"reports"_qs, programFolder + u"ChequePic"_qs};
    return kept;
}

void KeepProgramFiles(const QStringList &alsoKept)
{
    SetKeptPlacesSource([alsoKept] { return ProgramKeptPlaces(ProgramFolder(), alsoKept); });
}

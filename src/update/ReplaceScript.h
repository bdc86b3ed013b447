#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// One file the update replaces: folder relative to the program folder ('/'
// separated, empty for the program folder itself) and the file's name. The
// new file is the one of that name unpacked into the program folder's temp/.
struct CopyEntry
{
    QString folder;
    QString file;
};

// Reads the text of a package's copy_files.txt (UTF-8): one file a line,
// "folder,file" or "file" for the program folder; blanks around both are
// dropped, '\' reads as '/', empty lines are skipped. The new file is the
// package's file of that name (packageFiles holds the package's paths).
// Throws UpdateError, before anything is replaced, for a target that would
// leave the program folder (an absolute folder, "..", a folder that is or
// lies under a link leading out, a file name with a separator), for one the
// program keeps to itself (cheque.db and its journals in the program folder,
// anything under backup/ or temp/, links followed), and for a new file the
// package does not hold.
QList<CopyEntry> ParseCopyFiles(const QByteArray &text, const QString &programFolder,
                                const QSet<QString> &packageFiles);

// Writes the replacing step as a POSIX shell script (mode 0700), to be started
// with plain `sh scriptPath` after which the program ends. The script:
//  - lowers its own priority to idle for the replacing;
//  - for each entry waits until the old file can be replaced, that is until
//    the program (programFolder/programName) has ended: no process runs that
//    executable, and, when the script was given a process id as its first
//    argument, that process is gone;
//  - keeps the old file in temp/backup/, removes it and copies the new one in
//    (a new file takes the old one's execute bit, the program always has it);
//  - when any step fails, puts every kept file back, removes the files it
//    added, and notes the reason in temp/update.log;
//  - then starts the program (the new one, or the old one after a failure) in
//    its folder at the priority the script was started with.
// The backups stay in temp/backup/ until the program's next start empties
// temp/, so the new program has started once before they go.
void WriteReplaceScript(const QString &scriptPath, const QList<CopyEntry> &entries, const QString &programFolder,
                        const QString &programName);

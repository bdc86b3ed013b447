#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The online update behind the main window's item "بروز رساني اينترنتي":
// the site check, the version file saved as update.ini, the up-to-date message
// or the question naming both versions, the temp folder emptied, the package
// downloaded with the progress window, its signature checked, the package
// unpacked, the schema script run, temp/update.sh written and, at the end,
// runHiddenAndClose with that script.
//
// Every failure before the end is told to the user and changes no file of the
// program: errors of the update itself (UpdateError, a file that cannot be
// written) come out as exceptions for the caller's error box.
struct TOnlineUpdate
{
    QUrl siteBaseUrl;
    // With its trailing '/'.
    QString programFolder;
    // The program the replacing script starts again.
    QString programName = u"Delvan_Tarsim_Cheque"_qs;
    int downloadTimeoutMs = 30000;
    // The site check; by default the main window's check at siteBaseUrl.
    std::function<bool(const QUrl &)> siteAvailable;
    // The last step: starts the script and ends the program.
    std::function<void(const QString &scriptPath)> runHiddenAndClose;

    void run() const;
};

// Closes `mainWindow` (its working windows' close queries first), starts
// `scriptPath` with sh as a process of its own at idle priority, without
// waiting for it, and ends the program, also when the script could not be
// started. When a window refuses to close, the user is told and nothing is
// started.
void RunHiddenAndClose(const QString &scriptPath, QWidget *mainWindow);

// The update as the program runs it: the site of the settings, the program
// folder, the end through RunHiddenAndClose on `mainWindow`.
void RunOnlineUpdate(QWidget *mainWindow);

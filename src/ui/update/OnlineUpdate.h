#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The online update behind the main window's item "بروز رساني اينترنتي":
// the site check, the version file saved as update.ini, the up-to-date message
// or the question naming both versions, the temp folder emptied, the package
// downloaded with the progress window, its signature checked, the whole
// package checked (CheckPackage), the package unpacked, temp/update.sh
// written, a backup taken, the schema statements run and, at the end,
// runHiddenAndClose with that script.
//
// A version file or package that does not come (an error status, no answer,
// a refused redirect, a cut, one larger than its limit) is told as such,
// never as "no newer version"; a version file without a readable signature is
// refused before the download; a download the user stopped ends the update
// without a word. Every failure before the end changes no file of the program
// and leaves the database as it was: errors of the update itself
// (UpdateError, a file that cannot be written) come out as exceptions for the
// caller's error box, the one message the user gets.
// On a packaged install only kPackagedUpdateMessage is shown.
extern const QString kPackagedUpdateMessage;

struct OnlineUpdate
{
    QUrl siteBaseUrl;
    // With its trailing '/'.
    QString programFolder;
    // The program the replacing script starts again.
    QString programName = u"Delvan_Tarsim_Cheque"_qs;
    // Installed from the Debian package: the package manager owns the
    // program's files and brings its new versions, so the update says so and
    // reaches for no site.
    bool packaged = false;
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
// folder and how it was installed, the end through RunHiddenAndClose on
// `mainWindow`.
void RunOnlineUpdate(QWidget *mainWindow);

#pragma once

#include <QString>

class ProgressWindow;

// No data from the server for this long ends a transfer.
inline constexpr int DownloadTimeoutMs = 30000;

// How a transfer ended.
struct DownloadResult
{
    enum class End {
        Complete,        // the whole file is at the target
        Stopped,         // the user stopped it with the progress window's button
        NotConnected,    // no answer could be had (no connection, an unknown host, ...); detail says why
        ErrorStatus,     // the server answered with an error status (httpStatus)
        RefusedRedirect, // the server sent the request on to an address that is not its own kind (detail)
        TimedOut,        // nothing came for the time-out (timeoutMs)
        Broken,          // the connection ended before the whole file came
        TooLarge,        // larger than the limit (maxBytes), told by the server or as it arrived
    };
    End end = End::NotConnected;
    int httpStatus = 0;
    QString detail;
    int timeoutMs = 0;
    qint64 maxBytes = 0;
    // The server answered the request with the file (also when the transfer
    // was then stopped, cut or refused for its size).
    bool opened = false;
};

// Fetches `url` into the file `target`, always from the server (no cache is
// read or written), with the executable's file name as the user agent and the
// system's proxy settings. The transfer runs while the event loop goes on, so
// no window freezes. A redirect is followed only to http or https.
//
// With a progress window the window shows the operation, the speed, the time
// and the stop button, which ends the transfer; with a size announced by the
// server (Content-Length) also the size and the bar, without one a bar that
// only shows that the transfer is going on.
//
// maxBytes above 0 limits the file: a larger size announced by the server ends
// the transfer before any data is read, and otherwise it ends as soon as more
// has arrived.
//
// The data go to a hidden file beside the target, which replaces the target
// only once the transfer is complete: whatever else ends it leaves no file of
// its own. Nothing is told to the user here (the caller knows what the file
// was for); a target that cannot be written throws UserError.
DownloadResult DownloadFile(const QString &url, const QString &target, ProgressWindow *progress = nullptr,
                            int timeoutMs = DownloadTimeoutMs, qint64 maxBytes = 0);

// The sentence that tells the user why `what` (a Persian name of the file,
// such as «فايل نسخه سايت») did not come, and what to do; empty for a
// transfer that is complete or was stopped by the user.
QString DownloadFailureText(const DownloadResult &result, const QString &what);

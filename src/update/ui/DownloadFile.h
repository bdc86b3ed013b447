#pragma once

#include <QString>

class TfrmProgress;

// No data from the server for this long ends a transfer.
inline constexpr int DownloadTimeoutMs = 30000;

// Fetches `url` into the file `target`, always from the server (no cache is
// read or written), with the executable's file name as the user agent and the
// system's proxy settings. The transfer runs while the event loop goes on, so
// no window freezes.
//
// With a progress window and a size announced by the server (Content-Length)
// the window shows the operation, the size, the speed, the bar and the time,
// and its stop button ends the transfer; without a size the file is fetched
// whole without a window.
//
// The data go to a hidden file beside the target, which replaces the target
// only once the transfer is complete: a stopped, broken or timed-out transfer
// leaves no file of its own (a time-out and a broken transfer are told to the
// user). Returns true once the server answered the request (also when the
// transfer was then stopped); false when it could not be opened (no answer,
// an error status), in which case nothing is written.
bool DownloadFile(const QString &url, const QString &target, TfrmProgress *progress = nullptr,
                  int timeoutMs = DownloadTimeoutMs);

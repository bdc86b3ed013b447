#pragma once

#include <QString>

#include <functional>

// The plain system message box that a few routines of the logic show (a
// wrongly formed date, a lookup that found two rows), reached without any
// widget: the program installs a handler that shows a message box, the
// command-line companion one that writes to standard error, and tests one
// that records. With no handler the message goes to the Qt warning log.
void ShowPlainMessage(const QString &message);

using PlainMessageHandler = std::function<void(const QString &message)>;
// Installs `handler` and returns the one it replaces.
PlainMessageHandler setPlainMessageHandler(PlainMessageHandler handler);

/*
 * Keeps one process-wide message handler in a function-local static. ShowPlainMessage hands each
 * message to that handler, or to qWarning while none is installed.
 */
#include "PlainMessage.h"

#include <QDebug>

namespace {

PlainMessageHandler &currentHandler()
{
    static PlainMessageHandler handler;
    return handler;
}

} // namespace

void ShowPlainMessage(const QString &message)
{
    if (const PlainMessageHandler &handler = currentHandler())
        handler(message);
    else
        qWarning().noquote() << message;
}

PlainMessageHandler setPlainMessageHandler(PlainMessageHandler handler)
{
    // Handing back the previous handler lets a caller, such as a test, put it back afterwards.
    return std::exchange(currentHandler(), std::move(handler));
}

/*
 * Sends every process ending through one replaceable handler kept in a function-local static; with
 * no handler installed, std::_Exit ends the process without destructors or exit handlers.
 */
#include "EndProcess.h"

#include <cstdlib>
#include <utility>

namespace {

EndProcessHandler &currentHandler()
{
    static EndProcessHandler handler;
    return handler;
}

} // namespace

void EndProcess(int code)
{
    if (const EndProcessHandler &handler = currentHandler()) {
        handler(code);
        return;
    }
    std::_Exit(code);
}

EndProcessHandler setEndProcessHandler(EndProcessHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

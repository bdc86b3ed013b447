#pragma once

#include <functional>

// Ends the process at once with `code`, as a failed or cancelled login does:
// no destructor, no exit handler and no later start-up step runs.
//
// Tests replace the ending so that they can run the path in their own process
// (the replacement returns, and the caller goes on as its comment says), or
// keep the real one and run the path in a child process.
void EndProcess(int code);

using EndProcessHandler = std::function<void(int code)>;
// Installs `handler` (an empty one restores the real ending) and returns the
// one it replaces.
EndProcessHandler setEndProcessHandler(EndProcessHandler handler);

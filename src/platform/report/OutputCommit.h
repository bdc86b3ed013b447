#pragma once

#include <functional>

// What a caller makes final together with a printed output, so that the two
// stand or fall together: `commit` runs once the output is complete and just
// before it is made final (a file takes its name, a print job is sent); when
// it throws, the output is dropped and the exception goes on to the caller.
// `revoke` undoes a commit that ran when the output then fails after all.
// Either may be empty.
struct OutputCommit
{
    std::function<void()> commit;
    std::function<void()> revoke;

    void runCommit() const
    {
        if (commit)
            commit();
    }
    void runRevoke() const noexcept
    {
        if (!revoke)
            return;
        try {
            revoke();
        } catch (...) {
            // The output's own failure is what the caller hears of.
        }
    }
};

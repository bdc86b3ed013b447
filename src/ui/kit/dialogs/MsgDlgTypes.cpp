#include "MsgDlgTypes.h"

#include <array>

namespace {

struct ButtonEntry
{
    const char *name;
    TModalResult result;
};

constexpr std::array<ButtonEntry, kMsgDlgButtonCount> kButtons = {{
    {"Yes", mrYes},
    {"No", mrNo},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"Abort", mrAbort},
    {"Retry", mrRetry},
    {"Ignore", mrIgnore},
    {"All", mrAll},
    {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll},
    {"Help", mrNone},
}};

} // namespace

const char *msgDlgButtonName(TMsgDlgBtn button)
{
    return kButtons[button].name;
}

TModalResult msgDlgButtonResult(TMsgDlgBtn button)
{
    return kButtons[button].result;
}

TMsgDlgBtn msgDlgDefaultButton(TMsgDlgButtons buttons)
{
    return buttons.contains(mbOK) ? mbOK : buttons.contains(mbYes) ? mbYes : mbRetry;
}

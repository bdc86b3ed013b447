/*
 * Each button's name and modal result come from one table indexed by the button's enum value; the
 * default button of a set is chosen by a fixed preference.
 */
#include "MsgDlgTypes.h"

#include <array>

namespace {

struct ButtonEntry
{
    const char *name;
    ModalResult result;
};

// The rows must follow the order of MsgDlgButton, since both lookups index the table by the enum
// value.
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

const char *msgDlgButtonName(MsgDlgButton button)
{
    return kButtons[button].name;
}

ModalResult msgDlgButtonResult(MsgDlgButton button)
{
    return kButtons[button].result;
}

MsgDlgButton msgDlgDefaultButton(MsgDlgButtons buttons)
{
    // {mbYes, mbNo} gives mbYes; {mbAbort, mbRetry, mbIgnore} gives mbRetry.
    return buttons.contains(mbOK) ? mbOK : buttons.contains(mbYes) ? mbYes : mbRetry;
}

/*
 * Builds the mode tables that register windows declare. The bank and issued-cheque registers share
 * one three-mode table, and the cheque definitions get a two-mode table without editing. Each
 * table switches exactly the union of its rows' command sets, so every row passes the machine
 * constructor's check that a row enables only switched commands.
 */
#include "RegisterModeTables.h"

namespace {

using C = RegisterCommand;

// The switching the bank and issued-cheque registers share.
RegisterModeTable ListInsertEditModes()
{
    const RegisterCommands browsing = C::New | C::Edit | C::Delete | C::Exit | C::Excel;
    const RegisterCommands changing = C::Save | C::Cancel;
    // Because switched is browsing|changing, entering g turns Save and Cancel off, and entering i
    // or e turns the list commands off.
    return {browsing | changing,
            {
                {u'g', kRegisterListPage, false, RegisterRowStep::Unchanged, browsing},
                {u'i', kRegisterEditPage, true, RegisterRowStep::Append, changing},
                {u'e', kRegisterEditPage, true, RegisterRowStep::Edit, changing},
            }};
}

} // namespace

RegisterModeTable BankRegisterModes()
{
    return ListInsertEditModes();
}

RegisterModeTable IssuedChequeRegisterModes()
{
    return ListInsertEditModes();
}

RegisterModeTable ChequeDefRegisterModes()
{
    // ExportLayout and ImportLayout are switched here, so they are on only in the list mode g.
    // Design is not switched, so it keeps its state in both modes.
    const RegisterCommands browsing = C::New | C::Delete | C::Exit | C::Excel | C::ExportLayout | C::ImportLayout;
    const RegisterCommands inserting = C::Save | C::Cancel;
    return {browsing | inserting,
            {
                {u'g', kRegisterListPage, false, RegisterRowStep::Unchanged, browsing},
                {u'i', kRegisterEditPage, true, RegisterRowStep::Append, inserting},
            }};
}

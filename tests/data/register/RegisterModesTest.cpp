#include "data/register/RegisterModeMachine.h"
#include "data/register/RegisterModeTables.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using C = RegisterCommand;

// The bank register: which page each mode shows, what it does first, and for
// every toolbar command whether it is on (1) or off (0).
struct BankModeCase
{
    char16_t mode;
    int page;
    bool focusEditor;
    RegisterRowStep row;
    int newOn, editOn, deleteOn, saveOn, exitOn, cancelOn, excelOn, printOn, helpOn;
};

const BankModeCase kBankModes[] = {
    //  mode  page               focus  row                         New Edit Del Save Exit Canc Excel Print Help
    {u'i', kRegisterEditPage, true, RegisterRowStep::Append, 0, 0, 0, 1, 0, 1, 0, 1, 1},
    {u'e', kRegisterEditPage, true, RegisterRowStep::Edit, 0, 0, 0, 1, 0, 1, 0, 1, 1},
    {u'g', kRegisterListPage, false, RegisterRowStep::Unchanged, 1, 1, 1, 0, 1, 0, 1, 1, 1},
};

void ExpectBankMode(const RegisterModeMachine &modes, const BankModeCase &c)
{
    const std::string where = "mode " + QString(QChar(c.mode)).toStdString();
    EXPECT_EQ(modes.mode(), QChar(c.mode)) << where;
    EXPECT_EQ(modes.page(), c.page) << where;
    const std::pair<C, int> expected[] = {
        {C::New, c.newOn},     {C::Edit, c.editOn},   {C::Delete, c.deleteOn},
        {C::Save, c.saveOn},   {C::Exit, c.exitOn},   {C::Cancel, c.cancelOn},
        {C::Excel, c.excelOn}, {C::Print, c.printOn}, {C::Help, c.helpOn},
    };
    for (const auto &[command, on] : expected)
        EXPECT_EQ(modes.isEnabled(command), on == 1) << where << ", command " << int(command);
}

TEST(RegisterModes, BankRegisterFollowsItsTableFromAnyModeToAny)
{
    RegisterModeMachine modes(BankRegisterModes());
    ExpectBankMode(modes, kBankModes[2]); // opens in the list mode

    // Every mode entered from every mode: the table alone decides, whatever
    // came before.
    for (const BankModeCase &from : kBankModes) {
        for (const BankModeCase &to : kBankModes) {
            modes.SetFormMode(from.mode);
            const RegisterModeRow &step = modes.SetFormMode(to.mode);
            EXPECT_EQ(step.focusEditor, to.focusEditor);
            EXPECT_EQ(step.row, to.row);
            ExpectBankMode(modes, to);
        }
    }
}

TEST(RegisterModes, ALetterTheRegisterDoesNotHaveIsRefusedAndChangesNothing)
{
    RegisterModeMachine modes(ChequeDefRegisterModes());
    modes.SetFormMode(u'i');
    const RegisterCommands before = modes.enabledCommands();
    for (char16_t letter : {u'e', u'x', u'G'}) {
        EXPECT_THROW(modes.SetFormMode(letter), std::invalid_argument);
        EXPECT_EQ(modes.mode(), u'i');
        EXPECT_EQ(modes.page(), kRegisterEditPage);
        EXPECT_EQ(modes.enabledCommands(), before);
    }
}

// Commands a table does not switch keep their state in every mode: the
// designer of the cheque definitions, the cheque and receipt printing of the
// issued cheques.
TEST(RegisterModes, CommandsATableDoesNotSwitchStayOn)
{
    const struct
    {
        const char *name;
        RegisterModeTable table;
        RegisterCommands alwaysOn;
    } registers[] = {
        {"cheque definitions", ChequeDefRegisterModes(), C::Design | C::Help | C::Print},
        {"issued cheques", IssuedChequeRegisterModes(), C::PrintCheque | C::Receipt | C::Help},
    };
    for (const auto &r : registers) {
        RegisterModeMachine modes(r.table);
        for (const RegisterModeRow &row : r.table.rows) {
            modes.SetFormMode(row.mode);
            EXPECT_EQ(modes.enabledCommands() & r.alwaysOn, r.alwaysOn) << r.name;
            EXPECT_EQ(modes.isEnabled(C::Save), row.mode != u'g') << r.name;
            EXPECT_EQ(modes.isEnabled(C::New), row.mode == u'g') << r.name;
        }
    }
}

TEST(RegisterModes, AWrongDeclarationIsRefused)
{
    const RegisterModeTable wrong[] = {
        {C::New, {}},
        {C::New,
         {{u'g', kRegisterListPage, false, RegisterRowStep::Unchanged, C::New},
          {u'g', kRegisterEditPage, true, RegisterRowStep::Append, {}}}},
        {C::New, {{u'g', 2, false, RegisterRowStep::Unchanged, C::New}}},
        {C::New, {{u'g', kRegisterListPage, false, RegisterRowStep::Unchanged, C::New | C::Save}}},
    };
    for (const RegisterModeTable &table : wrong)
        EXPECT_THROW(RegisterModeMachine{table}, std::invalid_argument);
}

} // namespace

#pragma once

#include <QChar>
#include <QFlags>
#include <QList>

// The commands of a register window's toolbar, whichever register shows
// them. A register's mode table says which of them each mode switches on.
enum class RegisterCommand {
    New = 0x1,
    Edit = 0x2,
    Delete = 0x4,
    Save = 0x8,
    Cancel = 0x10,
    Print = 0x20, // the list report (hidden button, Ctrl+P)
    Excel = 0x40,
    Help = 0x80,
    Exit = 0x100,
    PrintCheque = 0x200,   // issued cheques: print the cheque
    Receipt = 0x400,       // issued cheques: the receipt
    Design = 0x800,        // cheque definitions: open the designer
    SayadCard = 0x1000,    // issued cheques: the Sayad registration card
    ExportLayout = 0x2000, // cheque definitions: the focused layout to a file
    ImportLayout = 0x4000, // cheque definitions: a layout from a file
};
Q_DECLARE_FLAGS(RegisterCommands, RegisterCommand)
Q_DECLARE_OPERATORS_FOR_FLAGS(RegisterCommands)

// What happens to the register's current row when a mode is entered.
enum class RegisterRowStep {
    Unchanged,
    Append, // a new row is appended (its defaults are set then)
    Edit,   // the current row is put into editing
};

// The register's pages, whose tabs are hidden.
inline constexpr int kRegisterListPage = 0;
inline constexpr int kRegisterEditPage = 1;

// One line of a register's mode table: the mode's letter ("g" list,
// "i" inserting, "e" editing), the page it shows, whether the first editor
// takes the focus (before the row step), what happens to the row, and the
// commands it switches on. A command of the table's `switched` set that is
// not listed here is switched off.
struct RegisterModeRow
{
    QChar mode;
    int page = kRegisterListPage;
    bool focusEditor = false;
    RegisterRowStep row = RegisterRowStep::Unchanged;
    RegisterCommands enabled;
};

// A register's fixed table of modes. `switched` holds the commands the table
// governs; every other command is never switched off by a mode (Print and
// Help, and the register's own extra commands). The first row is the mode
// the register starts in.
struct RegisterModeTable
{
    RegisterCommands switched;
    QList<RegisterModeRow> rows;
};

// The mode machine of a register window, without any window: the one-letter
// mode that SetFormMode records, the page it shows and the commands it
// enables. The window asks it and shows its state; it never decides itself.
//
//   RegisterModeMachine modes(BankRegisterModes());
//   const RegisterModeRow &step = modes.SetFormMode(u'i');
//   pages->setCurrentIndex(step.page);
//   if (step.focusEditor) nameEditor->setFocus();
//   if (step.row == RegisterRowStep::Append) appendRow();
//   newButton->setEnabled(modes.isEnabled(RegisterCommand::New));
class RegisterModeMachine
{
public:
    // Throws std::invalid_argument for a table without rows, with a letter
    // twice, a page other than the list or edit page, or a row enabling a
    // command the table does not switch: a register's declaration is wrong.
    explicit RegisterModeMachine(RegisterModeTable table);

    // Records the letter as the mode and returns its row, the steps the
    // window takes. A letter the table does not hold throws
    // std::invalid_argument and leaves the mode as it was.
    const RegisterModeRow &SetFormMode(QChar mode);

    QChar mode() const { return current().mode; }
    int page() const { return current().page; }
    // True in the list mode "g"; false while a row is inserted or edited.
    bool isBrowsing() const { return mode() == u'g'; }
    bool isInserting() const { return mode() == u'i'; }
    bool isEditing() const { return mode() == u'e'; }

    bool isEnabled(RegisterCommand command) const;
    RegisterCommands enabledCommands() const;
    bool hasMode(QChar mode) const { return indexOf(mode) >= 0; }

    const RegisterModeTable &table() const { return m_table; }

private:
    qsizetype indexOf(QChar mode) const;
    const RegisterModeRow &current() const { return m_table.rows[m_current]; }

    RegisterModeTable m_table;
    qsizetype m_current = 0;
};

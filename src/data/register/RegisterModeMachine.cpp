/*
 * Checks a register's mode table once, when the machine is built, and then answers every query
 * from it. SetFormMode moves m_current to the row that holds a letter, and each query reads that
 * row. Commands the table does not switch stay on in every mode. Commands it switches are on only
 * while the current row lists them. m_current starts at 0, so the first row is the mode in force
 * until the first SetFormMode call.
 */
#include "RegisterModeMachine.h"

#include <stdexcept>
#include <string>

namespace {

// Every command a table can name.
constexpr RegisterCommands kAllCommands = RegisterCommands::fromInt(0x7FFF);

std::string Letter(QChar mode)
{
    return QString(mode).toStdString();
}

} // namespace

RegisterModeMachine::RegisterModeMachine(RegisterModeTable table)
    : m_table(std::move(table))
{
    if (m_table.rows.isEmpty())
        throw std::invalid_argument("a register mode table needs at least one mode");
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        const RegisterModeRow &row = m_table.rows[i];
        // indexOf returns the first row that holds a letter, so a repeated letter finds an earlier
        // index. For example, with rows g, i, g, at i = 2 indexOf gives 0 and the table is
        // refused.
        if (indexOf(row.mode) != i)
            throw std::invalid_argument("register mode \"" + Letter(row.mode) + "\" is declared twice");
        if (row.page != kRegisterListPage && row.page != kRegisterEditPage)
            throw std::invalid_argument("register mode \"" + Letter(row.mode) + "\" shows no register page");
        // Any bit of enabled that lies outside switched leaves this AND non-zero.
        if (row.enabled & ~m_table.switched)
            throw std::invalid_argument("register mode \"" + Letter(row.mode)
                                        + "\" enables a command its table does not switch");
    }
}

const RegisterModeRow &RegisterModeMachine::SetFormMode(QChar mode)
{
    const qsizetype index = indexOf(mode);
    if (index < 0)
        throw std::invalid_argument("this register has no mode \"" + Letter(mode) + "\"");
    // m_current is set only after the lookup has succeeded.
    m_current = index;
    return current();
}

bool RegisterModeMachine::isEnabled(RegisterCommand command) const
{
    return enabledCommands().testFlag(command);
}

RegisterCommands RegisterModeMachine::enabledCommands() const
{
    // For the bank table, switched is New|Edit|Delete|Save|Cancel|Excel|Exit. In mode i this gives
    // Print, Help and the cheque commands, plus Save and Cancel.
    return (kAllCommands & ~m_table.switched) | current().enabled;
}

qsizetype RegisterModeMachine::indexOf(QChar mode) const
{
    // Linear scan in table order; -1 tells SetFormMode and hasMode that no row has the letter.
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        if (m_table.rows[i].mode == mode)
            return i;
    }
    return -1;
}

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One subcommand of cheque-cli that turns each operand into one line of text.
struct TextCommand
{
    QString name;
    QString synopsis;    // the operands, as the usage text shows them
    QString description; // one line for --help
    QStringList flags;   // the --options it accepts
    bool takesOperands = true;
    // Turns one operand into its result; throws InvalidNumberError on failure.
    std::function<QString(const QString &operand, const QStringList &flags)> convert;
};

const QList<TextCommand> &textCommands();
const TextCommand *findTextCommand(const QString &name);

// Persian and Arabic-Indic digits become ASCII digits, so that an operand can
// be typed on a Persian keyboard.
QString withAsciiDigits(const QString &text);

// cheque-cli: the program's texts and dates from the command line, one result
// a line, for scripts and for checking without a window.

#include "PrintChequeCommand.h"
#include "TextCommands.h"

#include "texts/TextError.h"
#include "platform/notify/PlainMessage.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int kExitFailedOperand = 1;
constexpr int kExitUsage = 2;

void writeLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

QString usageText()
{
    QString text = u"Usage: cheque-cli COMMAND [OPTION...] [OPERAND...]\n"
                   u"       cheque-cli --help\n\n"
                   u"Commands:\n"_qs;
    for (const TextCommand &command : textCommands()) {
        QString head = u"  "_qs + command.name;
        if (!command.synopsis.isEmpty())
            head += u' ' + command.synopsis;
        text += head.leftJustified(44) + u' ' + command.description + u'\n';
    }
    text += printChequeUsage();
    text += u"\n"
            u"Each operand gives one line on standard output, UTF-8, exactly as the program\n"
            u"writes the text (a trailing blank of the amount words included). With no\n"
            u"operands a command reads one operand a line from standard input. Persian and\n"
            u"Arabic-Indic digits are read as digits.\n\n"
            u"An operand that fails leaves its output line empty, so that lines keep\n"
            u"matching, prints 'error: ' and the reason on standard error, and makes the\n"
            u"exit status 1. A date in words with one slash or more than two gives the\n"
            u"text 'فرمت اشتباه !!!' and a warning on standard error, as the program does;\n"
            u"it is not a failure.\n\n"
            u"Exit status: 0 all operands converted, 1 some operand failed, 2 bad usage.\n"_qs;
    return text;
}

int usageError(const QString &message)
{
    writeLine(stderr, u"cheque-cli: "_qs + message);
    writeLine(stderr, u"Try 'cheque-cli --help'."_qs);
    return kExitUsage;
}

// Converts one operand; prints its line (empty on failure). Returns false on failure.
bool runOne(const TextCommand &command, const QString &operand, const QStringList &flags)
{
    try {
        writeLine(stdout, command.convert(operand, flags));
        return true;
    } catch (const InvalidNumberError &error) {
        writeLine(stdout, QString());
        writeLine(stderr, u"error: "_qs + error.message());
        return false;
    }
}

int runTextCommand(const TextCommand &command, const QStringList &args)
{
    QStringList flags, operands;
    bool operandsOnly = false;
    for (const QString &arg : args) {
        if (!operandsOnly && arg == u"--") {
            operandsOnly = true;
        } else if (!operandsOnly && arg.startsWith(u"--")) {
            if (!command.flags.contains(arg))
                return usageError(QStringLiteral("unknown option '%1' for '%2'").arg(arg, command.name));
            flags.append(arg);
        } else {
            operands.append(arg);
        }
    }

    bool allConverted = true;
    if (!command.takesOperands) {
        if (!operands.isEmpty())
            return usageError(QStringLiteral("'%1' takes no operands").arg(command.name));
        allConverted = runOne(command, QString(), flags);
    } else if (!operands.isEmpty()) {
        for (const QString &operand : operands)
            allConverted &= runOne(command, operand, flags);
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            allConverted &= runOne(command, QString::fromUtf8(line), flags);
        }
    }
    std::fflush(stdout);
    return allConverted ? 0 : kExitFailedOperand;
}

} // namespace

int main(int argc, char *argv[])
{
    std::ios::sync_with_stdio(false);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (args.isEmpty())
        return usageError(u"no command given"_qs);
    if (args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return 0;
    }

    setPlainMessageHandler([](const QString &message) { writeLine(stderr, u"warning: "_qs + message); });

    const QString name = args.takeFirst();
    if (name == u"print-cheque")
        return runPrintCheque(args, argc, argv);
    if (const TextCommand *command = findTextCommand(name))
        return runTextCommand(*command, args);
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}

// cheque-cli: the program's texts and dates from the command line, one result
// a line, for scripts and for checking without a window.

#include "DatabaseCommands.h"
#include "LayoutFileCommands.h"
#include "PrintBatchCommand.h"
#include "PrintChequeCommand.h"
#include "PrintReceiptCommand.h"
#include "SignUpdateCommand.h"
#include "TextCommands.h"
#include "data/DatabaseServer.h"

#include "platform/memory/FreedMemory.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/PlainMessage.h"
#include "platform/notify/UserError.h"
#include "texts/TextError.h"
#include "update/UpdateVersion.h"

#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kExitFailedOperand = 1;
constexpr int kExitUsage = 2;

// The longest operand taken, in characters (from standard input, in bytes):
// an amount has at most fifteen digits and a date ten characters, so this
// leaves room for any blanks without letting one operand fill the memory.
constexpr qsizetype kMaxOperandLength = 1000;

void writeLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

void writeError(const QString &message)
{
    writeLine(stderr, u"error: "_qs + message);
    std::fflush(stderr);
}

// Standard output with its failures checked: the first failed write (a full
// disk, a closed or broken output) is remembered, and nothing more is written.
class CheckedOutput
{
public:
    explicit CheckedOutput(bool closed)
        : m_error(closed ? EBADF : 0)
    {
    }

    bool failed() const { return m_error != 0; }

    bool writeLine(const QString &text)
    {
        if (failed())
            return false;
        const QByteArray bytes = text.toUtf8() + '\n';
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
            || std::ferror(stdout))
            m_error = errno ? errno : EIO;
        return !failed();
    }

    // Flushes what is buffered; false when any output was lost.
    bool finish()
    {
        if (!failed() && (std::fflush(stdout) != 0 || std::ferror(stdout)))
            m_error = errno ? errno : EIO;
        return !failed();
    }

    QString reason() const
    {
        return QStringLiteral(
                   "خروجي استاندارد نوشته نشد: %1. نتيجه‌ها از دست رفتند.")
            .arg(Isolated(QString::fromLocal8Bit(std::strerror(m_error))));
    }

private:
    int m_error;
};

QString usageText()
{
    QString text = u"Usage: cheque-cli COMMAND [OPTION...] [OPERAND...]\n"
                   u"       cheque-cli --help\n"
                   u"       cheque-cli --version\n\n"
                   u"Commands:\n"_qs;
    for (const TextCommand &command : textCommands()) {
        QString head = u"  "_qs + command.name;
        if (!command.synopsis.isEmpty())
            head += u' ' + command.synopsis;
        text += head.leftJustified(44) + u' ' + command.description + u'\n';
    }
    text += printChequeUsage();
    text += printBatchUsage();
    text += printReceiptUsage();
    text += printCardUsage();
    text += signUpdateUsage();
    text += layoutFileUsage();
    text += databaseCommandsUsage();
    text += u"\n"
            u"Each operand gives one line on standard output, UTF-8, exactly as the program\n"
            u"writes the text (a trailing blank of the amount words included). With no\n"
            u"operands a command reads one operand a line from standard input. Persian and\n"
            u"Arabic-Indic digits are read as digits.\n\n"
            u"An operand that fails leaves its output line empty, so that lines keep\n"
            u"matching, prints 'error: ' and the reason on standard error, and makes the\n"
            u"exit status 1. A date in words with one slash or more than two gives the\n"
            u"text 'فرمت اشتباه !!!' and a warning on standard error, as the program does;\n"
            u"it is not a failure. An operand longer than 1000 characters fails.\n\n"
            u"Exit status: 0 all operands converted, 1 some operand failed or the output\n"
            u"could not be written (a full disk, a closed output), 2 bad usage.\n"_qs;
    return text;
}

int usageError(const QString &message)
{
    writeLine(stderr, u"cheque-cli: "_qs + message);
    writeLine(stderr, u"Try 'cheque-cli --help'."_qs);
    return kExitUsage;
}

QString tooLongMessage()
{
    return QStringLiteral("ورودي بيش از %1 نويسه دارد و پذيرفته نمي‌شود.")
        .arg(kMaxOperandLength);
}

// Converts one operand; prints its line (empty on failure). Returns false on
// failure. An operand longer than kMaxOperandLength fails without being read.
bool runOne(CheckedOutput &out, const TextCommand &command, const QString &operand, const QStringList &flags,
            bool tooLong = false)
{
    QString result;
    try {
        if (tooLong || operand.size() > kMaxOperandLength)
            throw InvalidNumberError(tooLongMessage());
        result = command.convert(operand, flags);
    } catch (const UserError &error) {
        out.writeLine(QString());
        writeError(error.message());
        return false;
    }
    out.writeLine(result);
    return true;
}

// One line of standard input without its line end, at most
// kMaxOperandLength + 1 bytes of it kept (the rest is read and dropped).
// False at the end of the input.
bool readOperandLine(std::streambuf &in, std::string &line)
{
    line.clear();
    bool any = false;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() <= size_t(kMaxOperandLength))
            line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r' && line.size() <= size_t(kMaxOperandLength))
        line.pop_back();
    return any;
}

int runTextCommand(const TextCommand &command, const QStringList &args, bool stdoutClosed)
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

    if (!command.takesOperands && !operands.isEmpty())
        return usageError(QStringLiteral("'%1' takes no operands").arg(command.name));

    CheckedOutput out(stdoutClosed);
    bool allConverted = true;
    if (!command.takesOperands) {
        allConverted = runOne(out, command, QString(), flags);
    } else if (!operands.isEmpty()) {
        for (qsizetype i = 0; i < operands.size() && !out.failed(); ++i)
            allConverted &= runOne(out, command, operands[i], flags);
    } else {
        std::string line;
        while (!out.failed() && readOperandLine(*std::cin.rdbuf(), line)) {
            const bool tooLong = line.size() > size_t(kMaxOperandLength);
            allConverted &= runOne(out, command, tooLong ? QString() : QString::fromUtf8(line), flags, tooLong);
        }
    }
    if (!out.finish()) {
        writeError(out.reason());
        return kExitFailedOperand;
    }
    return allConverted ? 0 : kExitFailedOperand;
}

// A standard stream the program was started without gets /dev/null, so that
// no file the program opens later takes its number and receives what is
// meant for the stream. Returns whether standard output was closed.
bool guardStandardStreams()
{
    bool stdoutClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            stdoutClosed = true;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return stdoutClosed;
}

int run(int argc, char *argv[], bool stdoutClosed)
{
    QByteArrayList rawArgs;
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        rawArgs.append(QByteArray(argv[i]));
        args.append(QString::fromLocal8Bit(argv[i]));
    }

    if (args.isEmpty())
        return usageError(u"no command given"_qs);
    if (args.first() == u"--version") {
        CheckedOutput out(stdoutClosed);
        out.writeLine(u"cheque-cli "_qs + kProgramVersion);
        return out.finish() ? 0 : kExitFailedOperand;
    }
    if (args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        CheckedOutput out(stdoutClosed);
        out.writeLine(usageText().chopped(1));
        if (!out.finish()) {
            writeError(out.reason());
            return kExitFailedOperand;
        }
        return 0;
    }

    setPlainMessageHandler([](const QString &message) { writeLine(stderr, u"warning: "_qs + message); });

    const QString name = args.takeFirst();
    rawArgs.removeFirst();
    // "--server URI" chooses the office's database server for any command
    // that opens the database.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--server"_qs || args[i].startsWith(u"--server="_qs)) {
            const bool joined = args[i].contains(u'=');
            if (!joined && i + 1 >= args.size())
                return usageError(u"--server needs a connection string"_qs);
            SetDatabaseServer(joined ? args[i].section(u'=', 1) : args[i + 1]);
            const int count = joined ? 1 : 2;
            args.remove(i, count);
            rawArgs.remove(i, count);
        } else {
            ++i;
        }
    }
    if (name == u"print-cheque")
        return runPrintCheque(rawArgs, argc, argv);
    if (name == u"print-batch")
        return runPrintBatch(rawArgs, argc, argv);
    if (name == u"print-receipt")
        return runPrintReceipt(rawArgs, argc, argv);
    if (name == u"print-card")
        return runPrintCard(rawArgs, argc, argv);
    if (name == u"layout-export")
        return runLayoutExport(rawArgs, argc, argv);
    if (name == u"layout-import")
        return runLayoutImport(rawArgs, argc, argv);
    if (name == u"update-keys")
        return runUpdateKeys(args);
    if (name == u"sign-update")
        return runSignUpdate(args);
    if (name == u"backup")
        return runBackup(args);
    if (name == u"verify")
        return runVerify(args);
    if (name == u"restore")
        return runRestore(args);
    if (name == u"due")
        return runDue(args);
    if (name == u"unregistered")
        return runUnregistered(args);
    if (name == u"server-init")
        return runServerInit(args);
    if (name == u"server-copy")
        return runServerCopy(args);
    if (const TextCommand *command = findTextCommand(name))
        return runTextCommand(*command, args, stdoutClosed);
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    const bool stdoutClosed = guardStandardStreams();
    std::ios::sync_with_stdio(false);
    // Whatever escapes a command ends the program with its reason and exit
    // status 1, never with an abort.
    try {
        return run(argc, argv, stdoutClosed);
    } catch (const UserError &error) {
        writeError(error.message());
    } catch (const std::bad_alloc &) {
        writeError(u"حافظه کافي نيست."_qs);
    } catch (const std::exception &error) {
        writeError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        writeError(u"خطاي پيش‌بيني نشده."_qs);
    }
    return kExitFailedOperand;
}

#pragma once

#include "cheque/ChequeComposer.h"
#include "platform/notify/UserError.h"

#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataModule;

// What the printing commands of cheque-cli (print-cheque, print-receipt, print-card)
// share: their arguments, always "--name VALUE" or "--name=VALUE", each at
// most once; the output (exactly one of --pdf FILE and --printer NAME); the
// program folder (--program-dir); and their exit statuses: 0 printed, 1 bad
// input (nothing written, "error: " and the Persian reason on standard
// error), 2 bad usage.

// Bad usage: the message for standard error.
struct UsageError
{
    QString message;
};

// Bad input found before anything is opened.
class InputError : public UserError
{
public:
    using UserError::UserError;
};

// A command stopped by a signal (SIGINT, SIGTERM) after cleaning up: the
// message is written and the process then ends by the signal itself.
class StoppedBySignal : public UserError
{
public:
    StoppedBySignal(int signal, const QString &message)
        : UserError(message.arg(signal))
        , m_signal(signal)
    {
    }
    int signal() const { return m_signal; }

private:
    int m_signal;
};

struct PrintArguments
{
    QHash<QString, QString> values;
    QStringList unreadable; // the options whose values are not valid UTF-8

    bool has(const QString &name) const { return values.contains(name); }
    QString value(const QString &name) const { return values.value(name); }
};

// Reads `args` (the bytes the process got, which must be UTF-8) as options
// among `valued`. Throws UsageError for an unknown option, one without its
// value or one given twice. With `operands`, an argument that does not begin
// with "--" is appended there (one that is not UTF-8 is "FILE" among the
// unreadable); without, it is refused as unknown.
PrintArguments ParsePrintArguments(const QByteArrayList &args, const QStringList &valued, const QString &command,
                                   QStringList *operands = nullptr);

// The output the arguments name. Throws UsageError unless exactly one of
// --pdf and --printer is given, with a value.
ChequeOutput ParsePrintOutput(const PrintArguments &arguments, const QString &command);

// Throws InputError when an option's value was not valid UTF-8: a payee
// printed wrongly or a file written under another name.
void RefuseUnreadable(const QStringList &options);

// The data module over the program folder's cheque.db, with its reports
// folder and its printers' offsets in use and its own files kept from any
// output (KeptProgramFiles.h), as the program has it; throws
// InputError when there is no cheque.db, before any file is made.
std::unique_ptr<DataModule> OpenProgramDatabase();

// Who prints from the command line, for the print log: the system account
// the process runs as (its effective user), not what $USER says.
QString CommandLineUser();

// Runs a printing command: `parse` reads the arguments (a UsageError exits
// with 2), --program-dir is put in force, a QGuiApplication is made (on the
// offscreen platform when there is no display) with the program's font
// substitutions, then `print` runs; a UserError it throws exits with 1, a
// StoppedBySignal by its signal.
int RunPrintCommand(const QByteArrayList &args, int &argc, char **argv,
                    const std::function<QString(const QByteArrayList &args)> &parse,
                    const std::function<void()> &print);

// The same for a command that reads its arguments into a Request (which
// holds its programDir) and prints from it.
template <typename Request>
int RunPrintRequest(const QByteArrayList &args, int &argc, char **argv, Request (*parse)(const QByteArrayList &),
                    void (*print)(const Request &))
{
    Request request;
    return RunPrintCommand(
        args, argc, argv,
        [&](const QByteArrayList &arguments) {
            request = parse(arguments);
            return request.programDir;
        },
        [&] { print(request); });
}

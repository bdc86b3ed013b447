/*
 * Provides the argument reading and the run wrapper shared by the printing commands.
 * ParsePrintArguments turns raw bytes into option values and operands and records values whose
 * bytes do not round-trip. RunPrintCommand calls the parse step first, so usage errors exit 2
 * before any application exists. It then sets the program folder in the environment, creates a
 * QGuiApplication, and runs the print step, mapping UserError to 1 and StoppedBySignal to the
 * signal itself. OpenProgramDatabase and CommandLineUser are the helpers that print steps call
 * inside that run.
 */
#include "PrintArguments.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "platform/fonts/FontSubstitutions.h"
#include "printing/KeptProgramFiles.h"
#include "printing/PrinterOffsets.h"
#include "users/CredentialStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

void writeError(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// An argument as text, and whether its bytes were valid UTF-8 (read back,
// the text gives the same bytes).
struct Argument
{
    QString text;
    bool exact = true;
};

// The bytes are decoded and then encoded again. exact is false when decoding lost or replaced any
// byte, so the text would not name the same file or value.
Argument argumentOf(const QByteArray &bytes)
{
    const QString text = QString::fromLocal8Bit(bytes);
    return {text, text.toLocal8Bit() == bytes};
}

// A display-less session (a script, a service) gets the offscreen platform.
void chooseOffscreenWithoutDisplay()
{
    // The offscreen platform is chosen only when the user set no platform and there is neither an
    // X11 nor a Wayland display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

PrintArguments ParsePrintArguments(const QByteArrayList &rawArgs, const QStringList &valued, const QString &command,
                                   QStringList *operands)
{
    QList<Argument> args;
    for (const QByteArray &raw : rawArgs)
        args.append(argumentOf(raw));
    PrintArguments result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i].text;
        // When operands are wanted, any argument not starting with "--" is one. Without operands,
        // such an argument falls through to the check against valued and is refused.
        if (operands && !name.startsWith(u"--")) {
            operands->append(name);
            if (!args[i].exact)
                result.unreadable.append(u"FILE"_qs);
            continue;
        }
        QString value;
        bool exact = args[i].exact;
        bool inline_ = false;
        // The split is at the first '=', so "--pdf=a=b.pdf" gives "--pdf" and "a=b.pdf". "--pdf="
        // gives an empty inline value.
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            inline_ = true;
        }
        if (!valued.contains(name))
            throw UsageError{QStringLiteral("unknown argument '%1' for '%2'").arg(args[i].text, command)};
        if (!inline_) {
            // The following argument is taken as the value even when it begins with "--".
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("'%1' needs a value").arg(name)};
            // When the value comes from the next argument, the exactness recorded is that of the
            // value.
            exact = args[++i].exact;
            value = args[i].text;
        }
        if (result.values.contains(name))
            throw UsageError{QStringLiteral("'%1' given twice").arg(name)};
        result.values.insert(name, value);
        if (!exact)
            result.unreadable.append(name);
    }
    return result;
}

ChequeOutput ParsePrintOutput(const PrintArguments &arguments, const QString &command)
{
    // Equality means both options or neither, and both cases are refused.
    if (arguments.has(u"--pdf"_qs) == arguments.has(u"--printer"_qs))
        throw UsageError{QStringLiteral("'%1' needs exactly one of --pdf and --printer").arg(command)};
    if (arguments.has(u"--pdf"_qs)) {
        if (arguments.value(u"--pdf"_qs).isEmpty())
            throw UsageError{u"--pdf needs a file name"_qs};
        return ChequeOutput::toPdf(arguments.value(u"--pdf"_qs));
    }
    if (arguments.value(u"--printer"_qs).isEmpty())
        throw UsageError{u"--printer needs the name of a printer"_qs};
    return ChequeOutput::toPrinter(arguments.value(u"--printer"_qs));
}

void RefuseUnreadable(const QStringList &options)
{
    if (options.isEmpty())
        return;
    // Only the first unreadable option is reported. --pdf and --payee get their own messages; any
    // other option, "FILE" included, gets the generic one.
    const QString option = options.first();
    if (option == u"--pdf")
        throw InputError(
            u"نام فايل --pdf بايت‌هايي دارد که در UTF-8، رمزگذاري نام فايل‌ها، معتبر نيستند؛ فايل با نام ديگري نوشته نمي‌شود. نام فايل را درست بدهيد."_qs);
    if (option == u"--payee")
        throw InputError(
            u"نام گيرنده (--payee) بايت‌هايي دارد که UTF-8 معتبر نيستند. نام را با UTF-8 بدهيد."_qs);
    throw InputError(
        QStringLiteral("مقدار %1 بايت‌هايي دارد که UTF-8 معتبر نيستند.").arg(option));
}

std::unique_ptr<DataModule> OpenProgramDatabase()
{
    // On a packaged install the user's first command may come before his
    // first start of the program.
    PrepareDataFolder();
    // The existence check comes before the DataModule is made, so a wrong folder fails without
    // making any file.
    const QString database = DataFolder() + u"cheque.db"_qs;
    if (!QFileInfo(database).isFile()) {
        throw InputError(QStringLiteral("فايل «%1» پيدا نشد. پوشه برنامه را با --program-dir بدهيد.")
                             .arg(QDir::toNativeSeparators(database)));
    }
    auto dm = std::make_unique<DataModule>();
    dm->OpenDatabase();
    dm->setReportsFolder(ProgramFolder() + u"reports/"_qs);
    // The lambda reads the global DM each time it is called and gives null when there is none,
    // rather than capturing this module.
    UseStoredPrinterOffsets([]() -> SqlDatabase * { return DM ? &DM->Connection() : nullptr; });
    // The settings and key files are added to KeepProgramFiles.
    KeepProgramFiles({CredentialStore::settingsFilePath(), CredentialStore::keyFilePath()});
    return dm;
}

QString CommandLineUser()
{
    // The account the process runs as, which the environment cannot change.
    const uid_t uid = ::geteuid();
    // getpwuid can fail or give no name; then the numeric uid is used instead.
    if (const passwd *account = ::getpwuid(uid); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(uid);
}

int RunPrintCommand(const QByteArrayList &args, int &argc, char **argv,
                    const std::function<QString(const QByteArrayList &args)> &parse, const std::function<void()> &print)
{
    QString programDir;
    try {
        // The parse step returns the --program-dir value, which is empty when none was given.
        programDir = parse(args);
    } catch (const UsageError &error) {
        writeError(u"cheque-cli: "_qs + error.message);
        writeError(u"Try 'cheque-cli --help'."_qs);
        return kExitUsage;
    }
    if (!programDir.isEmpty())
        qputenv("CHEQUE_PROGRAM_DIR", QDir(programDir).absolutePath().toUtf8());

    chooseOffscreenWithoutDisplay();
    // Made only after a successful parse, so a usage error never needs a display.
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();
    int stopSignal = 0;
    try {
        print();
        return 0;
    } catch (const StoppedBySignal &stopped) {
        writeError(u"error: "_qs + stopped.message());
        // Only the signal is recorded here; ending the process is left until after the try block.
        stopSignal = stopped.signal();
    } catch (const UserError &error) {
        writeError(u"error: "_qs + error.message());
        return kExitBadInput;
    }
    // What the signal would have done, now that nothing is left half made.
    std::fflush(stderr);
    // The default action is restored and the signal raised again, so the parent sees the process
    // end by that signal. 128 plus the signal is returned only if raise returns.
    std::signal(stopSignal, SIG_DFL);
    std::raise(stopSignal);
    return 128 + stopSignal;
}

#include "PrintChequeCommand.h"

#include "TextCommands.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequeError.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerPrintInput.h"
#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/notify/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>
#include <optional>

namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

void writeError(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

struct Request
{
    QStringList unreadable; // the options whose values are not valid UTF-8
    QString programDir;
    int layoutId = 0;
    QString amount;
    QString date;
    QString payee;
    std::optional<ChequeOptions> options;
    std::optional<ChequeOutput> output;
};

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

ChequeOptions parseOptions(const QString &list)
{
    ChequeOptions options;
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        const QString option = name.trimmed();
        if (option == u"toman")
            options.toman = true;
        else if (option == u"slashes")
            options.slashes = true;
        else if (option == u"perforation")
            options.perforation = true;
        else if (option == u"no-erasure")
            options.noErasure = true;
        else
            throw UsageError{QStringLiteral("unknown option box '%1' in --options (toman, slashes, perforation, no-erasure)")
                                 .arg(option)};
    }
    return options;
}

// An argument as text, and whether its bytes were valid UTF-8 (read back,
// the text gives the same bytes).
struct Argument
{
    QString text;
    bool exact = true;
};

Argument argumentOf(const QByteArray &bytes)
{
    const QString text = QString::fromLocal8Bit(bytes);
    return {text, text.toLocal8Bit() == bytes};
}

Request parseRequest(const QByteArrayList &rawArgs)
{
    static const QStringList valued = {u"--program-dir"_qs, u"--layout"_qs, u"--amount"_qs, u"--date"_qs,
                                       u"--payee"_qs,       u"--options"_qs, u"--pdf"_qs,    u"--printer"_qs};
    QList<Argument> args;
    for (const QByteArray &raw : rawArgs)
        args.append(argumentOf(raw));
    QHash<QString, QString> given;
    Request request;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i].text;
        QString value;
        bool exact = args[i].exact;
        bool inline_ = false;
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            inline_ = true;
        }
        if (!valued.contains(name))
            throw UsageError{QStringLiteral("unknown argument '%1' for 'print-cheque'").arg(args[i].text)};
        if (!inline_) {
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("'%1' needs a value").arg(name)};
            exact = args[++i].exact;
            value = args[i].text;
        }
        if (given.contains(name))
            throw UsageError{QStringLiteral("'%1' given twice").arg(name)};
        given.insert(name, value);
        if (!exact)
            request.unreadable.append(name);
    }

    if (!given.contains(u"--layout"_qs) || !given.contains(u"--amount"_qs))
        throw UsageError{u"'print-cheque' needs --layout and --amount"_qs};
    if (given.contains(u"--pdf"_qs) == given.contains(u"--printer"_qs))
        throw UsageError{u"'print-cheque' needs exactly one of --pdf and --printer"_qs};

    bool ok = false;
    request.layoutId = withAsciiDigits(given.value(u"--layout"_qs)).toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--layout takes the number of a layout, not '%1'").arg(given.value(u"--layout"_qs))};
    request.programDir = given.value(u"--program-dir"_qs);
    request.amount = withAsciiDigits(given.value(u"--amount"_qs)).trimmed();
    request.date = withAsciiDigits(given.value(u"--date"_qs)).trimmed();
    request.payee = given.value(u"--payee"_qs);
    if (given.contains(u"--options"_qs))
        request.options = parseOptions(given.value(u"--options"_qs));
    if (given.contains(u"--pdf"_qs)) {
        if (given.value(u"--pdf"_qs).isEmpty())
            throw UsageError{u"--pdf needs a file name"_qs};
        request.output = ChequeOutput::toPdf(given.value(u"--pdf"_qs));
    } else {
        if (given.value(u"--printer"_qs).isEmpty())
            throw UsageError{u"--printer needs the name of a printer"_qs};
        request.output = ChequeOutput::toPrinter(given.value(u"--printer"_qs));
    }
    return request;
}

// Digits only, as `words` takes them: no sign, point, exponent or separator.
double parseAmount(const QString &text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_qs);
    bool ok = false;
    const double amount = text.toDouble(&ok);
    if (!ok || !digits.match(text).hasMatch()) {
        throw InputError(QStringLiteral("مبلغ «%1» پذيرفته نيست. مبلغ را به ريال و فقط با رقم بنويسيد، بدون علامت، مميز يا جداکننده.")
                             .arg(text));
    }
    return amount;
}

// A value whose bytes are not UTF-8 would be read with replacement
// characters: a payee printed wrongly, a file written under another name.
void refuseUnreadable(const QStringList &options)
{
    if (options.isEmpty())
        return;
    const QString option = options.first();
    if (option == u"--pdf")
        throw InputError(u"نام فايل --pdf بايت‌هايي دارد که در UTF-8، رمزگذاري نام فايل‌ها، معتبر نيستند؛ فايل با نام ديگري نوشته نمي‌شود. نام فايل را درست بدهيد."_qs);
    if (option == u"--payee")
        throw InputError(u"نام گيرنده (--payee) بايت‌هايي دارد که UTF-8 معتبر نيستند. نام را با UTF-8 بدهيد."_qs);
    throw InputError(QStringLiteral("مقدار %1 بايت‌هايي دارد که UTF-8 معتبر نيستند.").arg(option));
}

// A display-less session (a script, a service) gets the offscreen platform.
void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int printCheque(const Request &request)
{
    refuseUnreadable(request.unreadable);
    const double amount = parseAmount(request.amount);
    ChequeTexts::ValidateChequeDate(request.date);

    const QString database = ProgramFolder() + u"cheque.db"_qs;
    if (!QFileInfo(database).isFile()) {
        throw InputError(QStringLiteral("فايل «%1» پيدا نشد. پوشه برنامه را با --program-dir بدهيد.")
                             .arg(QDir::toNativeSeparators(database)));
    }
    TDM dm;
    dm.OpenDatabase();
    dm.setReportsFolder(ProgramFolder() + u"reports/"_qs);

    const std::optional<ChequeDef> layout = ChequeDefTable::ReadById(request.layoutId);
    if (!layout)
        throw ChequeError(kChequeLayoutMissing);
    const ChequeOptions options = request.options.value_or(ChequeOptions::Stored(*layout));
    const ChequePrintInput input = DesignerPrintInput(*layout, amount, request.date, request.payee, options);
    PrintCheque(input, *request.output);
    return 0;
}

} // namespace

int runPrintCheque(const QByteArrayList &args, int &argc, char **argv)
{
    Request request;
    try {
        request = parseRequest(args);
    } catch (const UsageError &error) {
        writeError(u"cheque-cli: "_qs + error.message);
        writeError(u"Try 'cheque-cli --help'."_qs);
        return kExitUsage;
    }
    if (!request.programDir.isEmpty())
        qputenv("CHEQUE_PROGRAM_DIR", QDir(request.programDir).absolutePath().toUtf8());

    chooseOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();

    const auto fail = [](const QString &message) {
        writeError(u"error: "_qs + message);
        return kExitBadInput;
    };
    try {
        return printCheque(request);
    } catch (const UserError &error) {
        return fail(error.message());
    }
}

QString printChequeUsage()
{
    return u"  print-cheque [--program-dir DIR] --layout ID --amount RIALS [--date YYYYMMDD]\n"
           u"               [--payee TEXT] [--options LIST] (--pdf FILE | --printer NAME)\n"
           u"      Prints one cheque with a layout (cheque_def id) of the program folder's\n"
           u"      cheque.db, as the designer's print button does after showing it: the\n"
           u"      amount and date in words, the amount-in-words box at its stored width in\n"
           u"      its own font, the amount-in-digits box widened to its text. No --date is\n"
           u"      an undated cheque. --options lists the ticked option boxes among toman,\n"
           u"      slashes, perforation, no-erasure (comma-separated; '' for none); without\n"
           u"      it the layout's stored flags hold and Toman is clear. The program folder\n"
           u"      is DIR, else $CHEQUE_PROGRAM_DIR, else the folder of cheque-cli. Writes\n"
           u"      the PDF file whole or not at all, or sends the page to a CUPS printer.\n"
           u"      Bad input (unknown layout, an amount without words or not in digits, a\n"
           u"      date that is not a day of the calendar, a layout that cannot be printed,\n"
           u"      a font text that does not read, a missing template or printer, a --pdf\n"
           u"      target that is not a regular file, a value that is not UTF-8, a disk\n"
           u"      that is full) exits 1 with the reason on standard error and leaves any\n"
           u"      file already there as it was.\n"_qs;
}

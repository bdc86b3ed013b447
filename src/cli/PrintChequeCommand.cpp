/*
 * Runs the print-cheque command and supplies ParseOptionBoxes, which print-batch also uses for
 * --options. parseRequest turns the raw arguments into a Request and converts Persian or
 * Arabic-Indic digits in --layout, --amount and --date to ASCII. printCheque then validates the
 * amount, date and payee before opening the database, so bad text fails without touching
 * cheque.db. It reads the layout by id, takes the option boxes from --options or the layout's
 * stored flags, and builds the print input. It passes that input, the output target and the offset
 * to PrintLoggedCheque. RunPrintRequest is given both steps.
 */
#include "PrintChequeCommand.h"

#include "PrintArguments.h"
#include "TextCommands.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequeError.h"
#include "cheque/ChequePrintInputFor.h"
#include "cheque/ChequeTexts.h"
#include "data/DataModule.h"
#include "printing/PrintLog.h"
#include "printing/PrintedAmount.h"
#include "printing/PrinterOffsets.h"

#include <optional>

namespace {

struct Request
{
    QStringList unreadable; // the options whose values are not valid UTF-8
    QString programDir;
    // Zero until parseRequest reads --layout; a value that is not an integer is a usage error
    // there.
    int layoutId = 0;
    QString amount;
    QString date;
    QString payee;
    // nullopt without --options, which makes printCheque fall back to the layout's stored flags.
    std::optional<ChequeOptions> options;
    // Always set by parseRequest, and printCheque dereferences it.
    std::optional<ChequeOutput> output;
    QString offset;
};

} // namespace

ChequeOptions ParseOptionBoxes(const QString &list)
{
    ChequeOptions options;
    // SkipEmptyParts makes "" and stray commas yield no names, so --options '' ticks nothing. Each
    // name is trimmed, so "toman, slashes" works, and repeating a name only sets the same flag
    // again.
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
            throw UsageError{
                QStringLiteral("unknown option box '%1' in --options (toman, slashes, perforation, no-erasure)")
                    .arg(option)};
    }
    return options;
}

namespace {

Request parseRequest(const QByteArrayList &rawArgs)
{
    static const QStringList valued = {u"--program-dir"_qs, u"--layout"_qs,  u"--amount"_qs,
                                       u"--date"_qs,        u"--payee"_qs,   u"--options"_qs,
                                       u"--pdf"_qs,         u"--printer"_qs, u"--offset"_qs};
    const PrintArguments given = ParsePrintArguments(rawArgs, valued, u"print-cheque"_qs);
    Request request;
    request.unreadable = given.unreadable;

    // Both required options are checked before the output and before any value is parsed.
    if (!given.has(u"--layout"_qs) || !given.has(u"--amount"_qs))
        throw UsageError{u"'print-cheque' needs --layout and --amount"_qs};
    request.output = ParsePrintOutput(given, u"print-cheque"_qs);

    bool ok = false;
    // Digits are converted first, so --layout ۱۲ reads as 12; an empty or non-numeric value leaves
    // ok false.
    request.layoutId = withAsciiDigits(given.value(u"--layout"_qs)).toInt(&ok);
    if (!ok)
        throw UsageError{
            QStringLiteral("--layout takes the number of a layout, not '%1'").arg(given.value(u"--layout"_qs))};
    request.programDir = given.value(u"--program-dir"_qs);
    // Trimmed after conversion; the amount stays text here and is parsed in printCheque.
    request.amount = withAsciiDigits(given.value(u"--amount"_qs)).trimmed();
    request.date = withAsciiDigits(given.value(u"--date"_qs)).trimmed();
    // The payee is kept exactly as given; PayeeFault checks it in printCheque.
    request.payee = given.value(u"--payee"_qs);
    if (given.has(u"--options"_qs))
        request.options = ParseOptionBoxes(given.value(u"--options"_qs));
    request.offset = given.value(u"--offset"_qs);
    return request;
}

// Digits only, as `words` takes them: no sign, point, exponent or separator,
// and no more digits than the words can spell.
Rials parseAmount(const QString &text)
{
    const std::optional<Rials> amount = ReadPrintedAmount(text);
    // The too-large check runs before the nullopt check, so an over-long digit string gets the
    // specific too-large message rather than the generic one.
    if (const QString tooLarge = AmountTooLargeFault(text); !tooLarge.isEmpty())
        throw InputError(tooLarge);
    if (!amount) {
        throw InputError(
            QStringLiteral(
                "مبلغ «%1» پذيرفته نيست. مبلغ را به ريال و فقط با رقم بنويسيد، بدون علامت، مميز يا جداکننده.")
                .arg(text));
    }
    return *amount;
}

void printCheque(const Request &request)
{
    RefuseUnreadable(request.unreadable);
    // Amount, date and payee are checked in this order and each throws on its own, so the first
    // bad value is the one reported.
    const Rials amount = parseAmount(request.amount);
    ChequeTexts::ValidateChequeDate(request.date);
    if (const QString fault = PayeeFault(request.payee); !fault.isEmpty())
        throw InputError(fault);

    // Opened only once the arguments have passed their checks.
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();

    const std::optional<ChequeDef> layout = ChequeDefTable::ReadById(dm->Connection(), request.layoutId);
    // An id with no cheque_def row is reported as kChequeLayoutMissing.
    if (!layout)
        throw ChequeError(kChequeLayoutMissing);
    // An explicit --options, even an empty one, replaces the layout's stored flags entirely; only
    // its absence keeps them.
    const ChequeOptions options = request.options.value_or(ChequeOptions::Stored(*layout));
    const ChequePrintInput input = ChequePrintInputFor(*layout, amount, request.date, request.payee, options);
    // The printer's stored offset, unless --offset says otherwise.
    const std::optional<PrinterOffset> offset =
        request.offset.isEmpty() ? std::nullopt : std::optional(ParseOffset(request.offset));
    // Writing the output and logging the cheque are both left to PrintLoggedCheque, tagged with
    // PrintSource::Cli and the command-line user.
    PrintLoggedCheque(dm->Connection(), dm->ReportsFolder(), QString(), input, *request.output, PrintSource::Cli,
                      CommandLineUser(), offset);
}

} // namespace

int runPrintCheque(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseRequest, printCheque);
}

QString printChequeUsage()
{
    return u"  print-cheque [--program-dir DIR] --layout ID --amount RIALS [--date YYYYMMDD]\n"
           u"               [--payee TEXT] [--options LIST] [--offset X,Y]\n"
           u"               (--pdf FILE | --printer NAME)\n"
           u"      Prints one cheque with a layout (cheque_def id) of the program folder's\n"
           u"      cheque.db, as the designer's print button does after showing it: the\n"
           u"      amount and date in words, the amount-in-words box at its stored width in\n"
           u"      its own font, the amount-in-digits box widened to its text. No --date is\n"
           u"      an undated cheque. --options lists the ticked option boxes among toman,\n"
           u"      slashes, perforation, no-erasure (comma-separated; '' for none); without\n"
           u"      it the layout's stored flags hold and Toman is clear. The program folder\n"
           u"      is DIR, else $CHEQUE_PROGRAM_DIR, else the folder of cheque-cli. Writes\n"
           u"      the PDF file whole or not at all, or sends the page to a CUPS printer.\n"
           u"      The page is moved by the printer's offset stored in the program (the\n"
           u"      PDF entry for --pdf); --offset X,Y gives another, in millimetres\n"
           u"      (right and down; 0,0 for none). Each cheque printed is logged, in the\n"
           u"      step that makes the output final. Bad input (unknown layout, an amount\n"
           u"      of more than 15 digits or not in digits, a date that is not a day of\n"
           u"      the calendar, a payee the database cannot hold or longer than 200\n"
           u"      characters, a layout that cannot be printed, a font text that does not\n"
           u"      read, a missing template or printer, a --pdf target that is not a\n"
           u"      regular file or is a file the program keeps, a value that is not\n"
           u"      UTF-8, a disk that is full) exits 1 with the reason on standard error,\n"
           u"      logs nothing and leaves any file already there as it was.\n"_qs;
}

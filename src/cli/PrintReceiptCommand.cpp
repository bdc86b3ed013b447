/*
 * Runs two commands, print-receipt and print-card, which share one argument parser and one
 * Request: both name an issued cheque by --id and send one page to a PDF file or a printer. The
 * two parsers differ only in the command name used in usage messages. printReceipt and printCard
 * each open the program database and pass the id, output and reports folder to PrintChequeReceipt
 * or PrintSayadCard. RunPrintRequest is given the matching parser and action for each command.
 */
#include "PrintReceiptCommand.h"

#include "PrintArguments.h"
#include "TextCommands.h"

#include "cheque/ChequeReceipt.h"
#include "cheque/SayadCard.h"
#include "data/DataModule.h"

#include <optional>

namespace {

struct Request
{
    QStringList unreadable;
    QString programDir;
    // Kept as text with ASCII digits; it is not checked to be a number here.
    QString id;
    // Always set by parseChequePageRequest and dereferenced by both actions.
    std::optional<ChequeOutput> output;
};

// The arguments of a command that prints one page of one issued cheque.
Request parseChequePageRequest(const QByteArrayList &rawArgs, const QString &command)
{
    static const QStringList valued = {u"--program-dir"_qs, u"--id"_qs, u"--pdf"_qs, u"--printer"_qs};
    const PrintArguments given = ParsePrintArguments(rawArgs, valued, command);
    Request request;
    request.unreadable = given.unreadable;
    // The presence of --id is checked first, then the output, then whether the --id value is
    // blank.
    if (!given.has(u"--id"_qs))
        throw UsageError{u"'"_qs + command + u"' needs --id"_qs};
    request.output = ParsePrintOutput(given, command);
    // Persian digits become ASCII before trimming, e.g. ۴۲ becomes 42.
    request.id = withAsciiDigits(given.value(u"--id"_qs)).trimmed();
    // An empty --id, or one of spaces only, trims to empty and is refused as bad usage.
    if (request.id.isEmpty())
        throw UsageError{u"--id needs the number of an issued cheque"_qs};
    request.programDir = given.value(u"--program-dir"_qs);
    return request;
}

Request parseReceiptRequest(const QByteArrayList &rawArgs)
{
    // The command name only changes the text of usage errors.
    return parseChequePageRequest(rawArgs, u"print-receipt"_qs);
}

Request parseCardRequest(const QByteArrayList &rawArgs)
{
    return parseChequePageRequest(rawArgs, u"print-card"_qs);
}

void printReceipt(const Request &request)
{
    // Unreadable values are refused before the database is opened.
    RefuseUnreadable(request.unreadable);
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    PrintChequeReceipt(dm->Connection(), dm->ReportsFolder(), request.id, *request.output);
}

void printCard(const Request &request)
{
    // Unreadable values are refused before the database is opened, as for the receipt.
    RefuseUnreadable(request.unreadable);
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    PrintSayadCard(dm->Connection(), dm->ReportsFolder(), request.id, *request.output);
}

} // namespace

int runPrintReceipt(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseReceiptRequest, printReceipt);
}

QString printReceiptUsage()
{
    return u"  print-receipt [--program-dir DIR] --id ID (--pdf FILE | --printer NAME)\n"
           u"      Prints the receipt page of the issued cheque ID (cheque_book id) of the\n"
           u"      program folder's cheque.db, as the issued cheque register previews it:\n"
           u"      bank, cheque number, the date as yyyy/mm/dd (two slashes alone for an\n"
           u"      undated cheque), the amount without its sign in digits and in words,\n"
           u"      the payee and today's date; a cheque with a Sayad identifier has its\n"
           u"      registration card (see print-card) under them. Program folder and\n"
           u"      output as print-cheque.\n"
           u"      Bad input (no such cheque, an amount without words, a missing template,\n"
           u"      cheque.db or printer, a --pdf target that is not a regular file, a value\n"
           u"      that is not UTF-8, a disk that is full) exits 1 with the reason on\n"
           u"      standard error and leaves any file already there as it was.\n"_qs;
}

int runPrintCard(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseCardRequest, printCard);
}

QString printCardUsage()
{
    return u"  print-card [--program-dir DIR] --id ID (--pdf FILE | --printer NAME)\n"
           u"      Prints the Sayad registration card of the issued cheque ID, as the\n"
           u"      issued cheque register previews it: what is typed into the bank's app\n"
           u"      to register the cheque in the Sayad system (the identifier in groups\n"
           u"      of four, the date, the amount in digits and in words, the payee's\n"
           u"      name, ID and ID type, the reason for payment), a QR code of the same\n"
           u"      values and a line to tick once registered. A cheque without a Sayad\n"
           u"      identifier is refused. Program folder, output, failures and exit\n"
           u"      statuses as print-receipt.\n"_qs;
}

#include "PrintReceiptCommand.h"

#include "PrintArguments.h"
#include "TextCommands.h"

#include "cheque/ChequeReceipt.h"
#include "data/DataModule.h"

#include <optional>

namespace {

struct Request
{
    QStringList unreadable;
    QString programDir;
    QString id;
    std::optional<ChequeOutput> output;
};

Request parseRequest(const QByteArrayList &rawArgs)
{
    static const QStringList valued = {u"--program-dir"_qs, u"--id"_qs, u"--pdf"_qs, u"--printer"_qs};
    const PrintArguments given = ParsePrintArguments(rawArgs, valued, u"print-receipt"_qs);
    Request request;
    request.unreadable = given.unreadable;
    if (!given.has(u"--id"_qs))
        throw UsageError{u"'print-receipt' needs --id"_qs};
    request.output = ParsePrintOutput(given, u"print-receipt"_qs);
    request.id = withAsciiDigits(given.value(u"--id"_qs)).trimmed();
    if (request.id.isEmpty())
        throw UsageError{u"--id needs the number of an issued cheque"_qs};
    request.programDir = given.value(u"--program-dir"_qs);
    return request;
}

void printReceipt(const Request &request)
{
    RefuseUnreadable(request.unreadable);
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    PrintChequeReceipt(dm->Connection(), dm->ReportsFolder(), request.id, *request.output);
}

} // namespace

int runPrintReceipt(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseRequest, printReceipt);
}

QString printReceiptUsage()
{
    return u"  print-receipt [--program-dir DIR] --id ID (--pdf FILE | --printer NAME)\n"
           u"      Prints the receipt page of the issued cheque ID (cheque_book id) of the\n"
           u"      program folder's cheque.db, as the issued cheque register previews it:\n"
           u"      bank, cheque number, the date as yyyy/mm/dd (two slashes alone for an\n"
           u"      undated cheque), the amount without its sign in digits and in words,\n"
           u"      the payee and today's date. Program folder and output as print-cheque.\n"
           u"      Bad input (no such cheque, an amount without words, a missing template,\n"
           u"      cheque.db or printer, a --pdf target that is not a regular file, a value\n"
           u"      that is not UTF-8, a disk that is full) exits 1 with the reason on\n"
           u"      standard error and leaves any file already there as it was.\n"_qs;
}

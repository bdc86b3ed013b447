/*
 * Runs the layout-export and layout-import commands, which move a cheque layout and its picture
 * between the program database and a file. Arguments are read by ParsePrintArguments into a
 * Request with exactly one FILE operand. RunPrintRequest runs the parse and then the export or
 * import step, and owns exit statuses and application setup. Import reads and checks the file
 * before the database is opened. Export needs --id.
 */
#include "LayoutFileCommands.h"

#include "PrintArguments.h"
#include "TextCommands.h"

#include "cheque/ChequeLayoutFile.h"
#include "cheque/ChequePictures.h"
#include "data/DataModule.h"
#include "texts/SolarHijri.h"

#include <cstdio>
#include <optional>

namespace {

// descrGiven is kept apart from descr so that an explicit empty --descr replaces the file's
// description instead of being ignored.
struct Request
{
    QStringList unreadable;
    QString programDir;
    QString file;
    std::optional<int> id;
    std::optional<int> bankCode;
    QString descr;
    bool descrGiven = false;
};

// The value goes through withAsciiDigits and trimmed before toInt. If toInt fails, the UsageError
// quotes the value as typed.
int wholeNumberOption(const PrintArguments &given, const QString &option, const QString &what)
{
    bool ok = false;
    const int number = withAsciiDigits(given.value(option)).trimmed().toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("%1 takes %2, not '%3'").arg(option, what, given.value(option))};
    return number;
}

Request parseRequest(const QByteArrayList &rawArgs, const QStringList &valued, const QString &command)
{
    QStringList operands;
    const PrintArguments given = ParsePrintArguments(rawArgs, valued, command, &operands);
    // Exactly one non-empty operand is the FILE; none, two or an empty one is bad usage.
    if (operands.size() != 1 || operands.first().isEmpty())
        throw UsageError{QStringLiteral("'%1' needs one FILE").arg(command)};
    Request request;
    // Values that are not valid UTF-8 are refused later, in the run step, so they exit 1 rather
    // than 2.
    request.unreadable = given.unreadable;
    request.file = operands.first();
    request.programDir = given.value(u"--program-dir"_qs);
    if (given.has(u"--id"_qs))
        request.id = wholeNumberOption(given, u"--id"_qs, u"the number of a layout"_qs);
    if (given.has(u"--bank"_qs))
        request.bankCode = wholeNumberOption(given, u"--bank"_qs, u"the code of a bank"_qs);
    request.descrGiven = given.has(u"--descr"_qs);
    request.descr = given.value(u"--descr"_qs);
    return request;
}

Request parseExport(const QByteArrayList &rawArgs)
{
    // Each command lists only its own valued options, so --bank or --descr on export, or --id on
    // import, is an unknown argument.
    Request request = parseRequest(rawArgs, {u"--program-dir"_qs, u"--id"_qs}, u"layout-export"_qs);
    if (!request.id)
        throw UsageError{u"'layout-export' needs --id"_qs};
    return request;
}

Request parseImport(const QByteArrayList &rawArgs)
{
    return parseRequest(rawArgs, {u"--program-dir"_qs, u"--bank"_qs, u"--descr"_qs}, u"layout-import"_qs);
}

void exportLayout(const Request &request)
{
    RefuseUnreadable(request.unreadable);
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    // request.id is always set here, because parseExport refuses a request without it.
    ExportChequeLayout(dm->Connection(), *request.id, ChequePictureFolder(), request.file);
}

void importLayout(const Request &request)
{
    RefuseUnreadable(request.unreadable);
    // The file is read and checked before the database is opened.
    const SharedChequeLayout shared = ReadChequeLayoutFile(request.file);
    // The bank and description start from the file's own values, and only the options given
    // replace them.
    ChequeLayoutImportChoice choice = FileChoice(shared);
    if (request.bankCode)
        choice.bankCode = *request.bankCode;
    if (request.descrGiven)
        choice.descr = request.descr;
    const std::unique_ptr<DataModule> dm = OpenProgramDatabase();
    // The import is recorded under the process's account and today's Solar Hijri date. It returns
    // the new layout's id.
    const int id = ImportChequeLayout(dm->Connection(), shared, choice, ChequePictureFolder(), CommandLineUser(),
                                      SolarHijri::TodayShamsi());
    std::printf("%d\n", id);
    // Flushed so the id reaches a pipe before the process goes on to exit.
    std::fflush(stdout);
}

} // namespace

int runLayoutExport(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseExport, exportLayout);
}

int runLayoutImport(const QByteArrayList &args, int &argc, char **argv)
{
    return RunPrintRequest(args, argc, argv, parseImport, importLayout);
}

QString layoutFileUsage()
{
    return u"  layout-export [--program-dir DIR] --id ID FILE\n"
           u"      Writes the layout ID (a cheque_def row) of the program folder's cheque.db,\n"
           u"      every column of it, its bank's code and name and its picture from\n"
           u"      ChequePic/, to FILE: one UTF-8 JSON document, written whole or not at\n"
           u"      all, never over a file the program keeps. A layout that is not there,\n"
           u"      cannot be printed or has no readable picture exits 1 and writes nothing.\n"
           u"  layout-import [--program-dir DIR] [--bank CODE] [--descr TEXT] FILE\n"
           u"      Adds the layout of FILE to the program folder as a new layout with the\n"
           u"      next id, printed on standard output, for the bank CODE (default: the\n"
           u"      bank code in FILE), described as TEXT (default: the description in\n"
           u"      FILE); its picture goes into ChequePic/ as layout-ID and the picture's\n"
           u"      own suffix. The bank must exist and have no layout yet. A file that does\n"
           u"      not read, is not a layout file, was made by a newer version, holds a\n"
           u"      picture that is not an image or a layout that cannot be printed exits 1\n"
           u"      and writes nothing: no row and no picture.\n"_qs;
}

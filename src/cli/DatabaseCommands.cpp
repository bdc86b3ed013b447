/*
 * Runs the database commands of cheque-cli: backup, verify, restore, due, unregistered,
 * server-init and server-copy, plus the help lines that describe them. Each run function first
 * reads its arguments with readArguments and answers bad usage with usage() and exit 2. It then
 * works on the configured server when DatabaseServer() names one, or on the program folder's
 * cheque.db otherwise. Results go to standard output through printLine or printFields, and a
 * failed write counts as a failure. Most commands turn a UserError into failure(), which writes
 * "error: " and the message and returns 1.
 */
#include "DatabaseCommands.h"

#include "accounts/DueCheques.h"
#include "accounts/UnregisteredCheques.h"
#include "data/DatabaseServer.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "data/safety/DatabaseCheck.h"
#include "data/safety/DatabaseRestore.h"
#include "data/safety/ProgramLock.h"
#include "data/safety/SchemaUpgrade.h"
#include "data/safety/ServerBackups.h"
#include "data/safety/ServerSchema.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"
#include "texts/Clock.h"
#include "texts/SolarHijri.h"
#include "users/PasswordDigest.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// Exit status for a failed command or one that found a problem; usage errors use kExitUsage
// instead.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The arguments readArguments accepted: the program folder, already absolute and ending in '/',
// the remaining operands in order, and days, which is set only when --days was given.
struct Arguments
{
    QString programFolder;
    QStringList operands;
    std::optional<int> days;
};

// Writes the command's synopsis to standard error and returns the usage exit status, so callers
// can return its result directly.
int usage(const QString &command, const QString &synopsis)
{
    std::fprintf(stderr, "cheque-cli: usage: cheque-cli %s %s\nTry 'cheque-cli --help'.\n",
                 command.toUtf8().constData(), synopsis.toUtf8().constData());
    return kExitUsage;
}

// Reports a failure on standard error and returns kExitFailed, so callers can return its result
// directly.
int failure(const QString &message)
{
    std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
    return kExitFailed;
}

// Writes the line and a newline, then flushes at once. It returns false on a short write or a
// failed flush, such as a closed pipe, so that callers can report that the output was not written.
bool printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

// One line of tab-separated fields on standard output; tabs and line ends
// inside a text would break the columns.
bool printFields(QStringList fields)
{
    // The list is taken by value, so replacing tabs and line ends here never changes the caller's
    // fields.
    for (QString &field : fields)
        field.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return printLine(fields.join(u'\t'));
}

// "--program-dir DIR" or "--program-dir=DIR" at most once, with `withDays`
// "--days N" (a whole number from 1 to 3660) at most once, and the operands.
std::optional<Arguments> readArguments(QStringList args, bool withDays = false)
{
    Arguments read;
    bool folderGiven = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // Without withDays, "--days" falls through to the unknown "--" branch below and the
        // arguments are refused.
        if (withDays && (arg == u"--days" || arg.startsWith(u"--days="))) {
            // "--days=N" takes everything after the first '='. A bare "--days" takes the next
            // argument whatever it is; at the end of the list the value is empty, and toInt then
            // fails.
            const QString value =
                arg.contains(u'=') ? arg.section(u'=', 1) : (args.isEmpty() ? QString() : args.takeFirst());
            bool ok = false;
            const int days = value.toInt(&ok);
            // read.days being set already means a second --days. "--days=0", "--days=3661" and
            // "--days=x" are refused; "--days 30" gives 30.
            if (read.days || !ok || days < 1 || days > 3660)
                return std::nullopt;
            read.days = days;
        } else if (arg == u"--program-dir" || arg.startsWith(u"--program-dir=")) {
            if (folderGiven)
                return std::nullopt;
            folderGiven = true;
            // section(u'=', 1) keeps every field after the first '=', so "--program-dir=/a=b"
            // gives "/a=b".
            if (arg.contains(u'=')) {
                read.programFolder = arg.section(u'=', 1);
            } else if (!args.isEmpty()) {
                // The next argument is the folder even when it begins with "--".
                read.programFolder = args.takeFirst();
            } else {
                return std::nullopt;
            }
            // An empty folder, as in "--program-dir=", is refused rather than read as the current
            // directory.
            if (read.programFolder.isEmpty())
                return std::nullopt;
        } else if (arg.startsWith(u"--")) {
            return std::nullopt;
        } else {
            // Any argument not beginning with "--" is an operand; each command checks how many it
            // allows.
            read.operands.append(arg);
        }
    }
    if (folderGiven) {
        // Relative folders resolve against the current directory. The trailing '/' lets callers
        // append names such as "cheque.db" directly.
        read.programFolder = QDir(read.programFolder).absolutePath() + u'/';
    } else {
        // The folder the program itself works on, made on a packaged install
        // when this command comes before the user's first start.
        PrepareDataFolder();
        read.programFolder = DataFolder();
    }
    return read;
}

// The office's database server, connected to: the one --server named, or
// the settings' choice; a UserError when neither names one.
void openServerDatabase(SqlDatabase &connection)
{
    // An empty result from CheckedDatabaseServer means no server is chosen, and nothing is
    // connected.
    const QString server = CheckedDatabaseServer();
    if (server.isEmpty())
        throw UserError(
            u"سرور پايگاه داده معلوم نيست: آن را با ‎--server‎ يا در تنظيمات ‎[database] server=‎ بدهيد."_qs);
    connection.openServer(server);
}

// The program folder's cheque.db, opened (or the server, when one is
// chosen); a missing file is a UserError before anything is made.
void openProgramDatabase(SqlDatabase &connection, const QString &programFolder, SqlDatabase::Access access)
{
    // A chosen server takes precedence, and programFolder is then not used.
    if (!DatabaseServer().isEmpty()) {
        openServerDatabase(connection);
        return;
    }
    const QString database = programFolder + u"cheque.db"_qs;
    if (!QFileInfo(database).isFile())
        throw UserError(QStringLiteral("فايل «%1» پيدا نشد.").arg(Isolated(database)));
    // The caller's access mode is passed through: backup opens read-write, while due and
    // unregistered open read-only.
    connection.open(database, access);
}

} // namespace

int runBackup(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    // Backup takes no operands. Any FILE given is bad usage.
    if (!arguments || !arguments->operands.isEmpty())
        return usage(u"backup"_qs, u"[--program-dir DIR]"_qs);
    try {
        // For a server, the backup comes from TakeServerBackup into the program folder, and no
        // local database is opened.
        if (!DatabaseServer().isEmpty()) {
            const QString server = CheckedDatabaseServer();
            const QString backup = TakeServerBackup(server, arguments->programFolder);
            return printLine(backup) ? 0 : failure(u"خروجي استاندارد نوشته نشد."_qs);
        }
        // Opened as the program opens it, so that a transaction a crash left
        // half written is rolled back before the copy.
        SqlDatabase connection;
        openProgramDatabase(connection, arguments->programFolder, SqlDatabase::Access::ReadWrite);
        // Counted as a manual backup, with BackupsToKeep() limiting how many are kept. The
        // returned path is what gets printed.
        const QString backup = TakeBackup(connection, arguments->programFolder, BackupKind::Manual, BackupsToKeep());
        return printLine(backup) ? 0 : failure(u"خروجي استاندارد نوشته نشد."_qs);
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

int runVerify(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    if (!arguments || arguments->operands.size() > 1)
        return usage(u"verify"_qs, u"[--program-dir DIR] [FILE]"_qs);
    // With a server chosen there is no folder file to default to, so FILE is required and the
    // usage shows the server synopsis.
    if (arguments->operands.isEmpty() && !DatabaseServer().isEmpty())
        return usage(u"verify"_qs, u"--server URI FILE"_qs);
    const QString file =
        arguments->operands.isEmpty() ? arguments->programFolder + u"cheque.db"_qs : arguments->operands.first();
    // The kind of file decides the check: a server backup gets CheckServerBackup, and anything
    // else gets the full database check.
    const QStringList problems =
        IsServerBackup(file) ? CheckServerBackup(file) : CheckDatabaseFile(file, CheckDepth::Full);
    // Combining with &= still attempts every line after one write fails, and the failure is
    // reported once at the end.
    bool written = true;
    for (const QString &problem : problems)
        written &= printLine(problem);
    if (problems.isEmpty())
        written &= printLine(u"ok"_qs);
    if (!written)
        return failure(u"خروجي استاندارد نوشته نشد."_qs);
    // Exit 0 only when "ok" was printed; any problem line gives exit 1.
    return problems.isEmpty() ? 0 : kExitFailed;
}

int runRestore(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    if (!arguments || arguments->operands.size() != 1)
        return usage(u"restore"_qs, u"[--program-dir DIR] FILE"_qs);
    // A server restore goes straight to RestoreServerBackup and takes no ProgramLock on the
    // folder.
    if (!DatabaseServer().isEmpty()) {
        try {
            const QString server = CheckedDatabaseServer();
            RestoreServerBackup(server, arguments->operands.first());
            return 0;
        } catch (const UserError &error) {
            return failure(error.message());
        }
    }
    // Held until the end, so that the program cannot start half way through.
    ProgramLock lock(arguments->programFolder, ProgramLock::Holder::Restore);
    // holder() tells which kind of holder has the lock, so that another restore and a running
    // program get different messages.
    if (!lock.tryLock()) {
        if (lock.holder() == ProgramLock::Holder::Restore) {
            return failure(u"بازيابي ديگري روي اين پوشه در حال انجام است و پايگاه داده بازيابي نشد. "
                           u"صبر کنيد تا آن بازيابي تمام شود و اگر هنوز لازم است دوباره امتحان کنيد."_qs);
        }
        return failure(u"برنامه روي اين پوشه در حال اجراست و پايگاه داده بازيابي نشد. "
                       u"برنامه را ببنديد و دوباره امتحان کنيد، يا از پنجره پشتيبان هاي برنامه بازيابي کنيد."_qs);
    }
    try {
        // kept is the path of the copy of the replaced database. When it is empty, nothing is
        // printed and the exit is still 0.
        const QString kept = RestoreDatabase(arguments->programFolder, arguments->operands.first(), BackupsToKeep());
        if (!kept.isEmpty() && !printLine(kept))
            return failure(u"خروجي استاندارد نوشته نشد."_qs);
        return 0;
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

int runDue(const QStringList &given)
{
    // The issued cheques unless asked for the received ones or both.
    QStringList args = given;
    // removeAll drops every occurrence, so a repeated flag is accepted. "--received=x" is not
    // removed, and readArguments refuses it.
    const bool received = args.removeAll(u"--received"_qs) > 0;
    const bool all = args.removeAll(u"--all"_qs) > 0;
    const std::optional<Arguments> arguments = readArguments(args, true);
    // --received and --all together are bad usage, as are any operands.
    if (!arguments || !arguments->operands.isEmpty() || (received && all))
        return usage(u"due"_qs, u"[--received | --all] [--days N] [--program-dir DIR]"_qs);
    // No flag gives ToPay, --received gives ToCollect and --all gives Both.
    const DueDirections directions =
        all ? DueDirections::Both : (received ? DueDirections::ToCollect : DueDirections::ToPay);
    try {
        SqlDatabase connection;
        openProgramDatabase(connection, arguments->programFolder, SqlDatabase::Access::ReadOnly);
        // The program brings the database up to its schema at its start,
        // after a backup; this command only reads.
        if (SchemaUpgradeNeeded(connection))
            return failure(u"ساختار پايگاه داده هنوز به اين نسخه ارتقا نيافته است؛ يک بار برنامه را اجرا کنيد."_qs);
        const DueList due =
            ReadDueCheques(connection, Clock::today(), arguments->days.value_or(kDefaultDueDays), directions);
        for (const DueCheque &cheque : due.cheques) {
            // The column order here is the documented output: id, cheque number, date, amount,
            // payee and bank.
            QStringList fields{
                cheque.id,    cheque.chequeNo, SolarHijri::SlashDate(cheque.date), QString::number(cheque.amount),
                cheque.payee, cheque.bank};
            if (all)
                fields.prepend(cheque.direction == DueDirection::ToPay ? u"pay"_qs : u"collect"_qs);
            if (!printFields(fields))
                return failure(u"خروجي استاندارد نوشته نشد."_qs);
        }
        return 0;
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

int runUnregistered(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    if (!arguments || !arguments->operands.isEmpty())
        return usage(u"unregistered"_qs, u"[--program-dir DIR]"_qs);
    try {
        SqlDatabase connection;
        openProgramDatabase(connection, arguments->programFolder, SqlDatabase::Access::ReadOnly);
        if (SchemaUpgradeNeeded(connection))
            return failure(u"ساختار پايگاه داده هنوز به اين نسخه ارتقا نيافته است؛ يک بار برنامه را اجرا کنيد."_qs);
        for (const UnregisteredCheque &cheque :
             ReadUnregisteredCheques(connection, Clock::now(), RegisterWithinHours())) {
            // Only the first eight characters of firstPrinted go through SlashDate; the rest is
            // appended unchanged.
            if (!printFields({cheque.id, cheque.chequeNo, cheque.sayadId, SolarHijri::SlashDate(cheque.chequeDate),
                              QString::number(cheque.amount), cheque.payee,
                              SolarHijri::SlashDate(cheque.firstPrinted.left(8)) + cheque.firstPrinted.mid(8)}))
                return failure(u"خروجي استاندارد نوشته نشد."_qs);
        }
        return 0;
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

int runServerInit(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    // server-init makes sense only against a server, so a missing server is reported as usage, not
    // as a failure.
    if (!arguments || !arguments->operands.isEmpty() || DatabaseServer().isEmpty())
        return usage(u"server-init"_qs, u"--server URI"_qs);
    try {
        SqlDatabase server;
        openServerDatabase(server);
        // The user admin as in the delivered cheque.db: the same initial
        // password, which the first-run notice asks to change.
        const QString initial = QStringLiteral(CHEQUE_ADMIN_INITIAL_PASSWORD);
        // The initial password is the compile-time CHEQUE_ADMIN_INITIAL_PASSWORD, passed both as
        // text and through PasswordHash.
        const DeliveredAdmin admin{initial, kReplacedDigest, PasswordHash(initial)};
        CreateServerDatabase(server, &admin);
        // On success it prints the schema step the new server database is at, as given by
        // NewestSchemaStep().
        return printLine(QStringLiteral("schema step %1").arg(NewestSchemaStep()))
            ? 0
            : failure(u"خروجي استاندارد نوشته نشد."_qs);
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

int runServerCopy(const QStringList &args)
{
    const std::optional<Arguments> arguments = readArguments(args);
    if (!arguments || !arguments->operands.isEmpty() || DatabaseServer().isEmpty())
        return usage(u"server-copy"_qs, u"--server URI [--program-dir DIR]"_qs);
    try {
        const QString path = arguments->programFolder + u"cheque.db"_qs;
        // The file is checked before connecting, so a missing cheque.db fails without touching the
        // server.
        if (!QFileInfo(path).isFile())
            throw UserError(QStringLiteral("فايل «%1» پيدا نشد.").arg(Isolated(path)));
        SqlDatabase file;
        file.open(path, SqlDatabase::Access::ReadOnly);
        SqlDatabase server;
        openServerDatabase(server);
        QList<TableTally> serverSide;
        // CopyToServer returns the file-side tallies and fills serverSide with the tallies counted
        // on the server.
        const QList<TableTally> fileSide = CopyToServer(file, server, &serverSide);
        bool agree = true;
        bool written =
            printFields({u"table"_qs, u"file rows"_qs, u"file amount"_qs, u"server rows"_qs, u"server amount"_qs});
        for (const TableTally &tally : fileSide) {
            // The default row count of -1 matches no real count. A table missing on the server
            // side therefore makes agree false and prints -1 0.
            TableTally other{tally.table, -1, 0};
            // When several candidates share the name, the last one wins. Tables found only on the
            // server side are never compared.
            for (const TableTally &candidate : serverSide) {
                if (candidate.table == tally.table)
                    other = candidate;
            }
            // Amounts must be exactly equal; they are printed with no decimals below.
            agree &= other.rows == tally.rows && other.amount == tally.amount;
            written &= printFields({tally.table, QString::number(tally.rows), QString::number(tally.amount, 'f', 0),
                                    QString::number(other.rows), QString::number(other.amount, 'f', 0)});
        }
        // A write failure is reported ahead of a disagreement, because the tallies were not all
        // seen.
        if (!written)
            return failure(u"خروجي استاندارد نوشته نشد."_qs);
        if (!agree)
            return failure(u"شمار رديف ها يا جمع مبلغ هاي فايل و سرور يکي نيست."_qs);
        return 0;
    } catch (const UserError &error) {
        return failure(error.message());
    }
}

QString databaseCommandsUsage()
{
    // Formats one entry. The first description line follows "  " and the head padded to 44
    // columns; later lines are indented 44 spaces. Each line then gets a space and its text. For
    // example, "  backup [--program-dir DIR]" is 28 characters padded to 44. leftJustified does
    // not cut a longer head, so its text is pushed right.
    const auto line = [](const QString &head, const QStringList &description) {
        QString text;
        for (qsizetype i = 0; i < description.size(); ++i)
            text += (i == 0 ? (u"  "_qs + head).leftJustified(44) : QString(44, u' ')) + u' ' + description[i] + u'\n';
        return text;
    };
    // Starts with a blank line. The "    [--program-dir DIR]" head continues the due entry over a
    // second call so that the first column stays within its width.
    return u"\n"_qs + line(u"backup [--program-dir DIR]"_qs, {u"back up cheque.db into backup/, print its path"_qs})
        + line(u"server-init --server URI"_qs,
               {u"make the program's tables, delivered rows and admin"_qs, u"on an empty server database"_qs})
        + line(u"server-copy --server URI [--program-dir DIR]"_qs,
               {u"copy cheque.db into an empty server database;"_qs, u"print each table's rows and amounts"_qs})
        + line(u"verify [--program-dir DIR] [FILE]"_qs,
               {u"check cheque.db (or FILE) whole: each problem"_qs, u"a line, or 'ok'; exit 1 on any problem"_qs})
        + line(u"restore [--program-dir DIR] FILE"_qs,
               {u"replace cheque.db with FILE, checked first;"_qs, u"refused while the program or another restore"_qs,
                u"runs on the folder; the replaced database is"_qs, u"kept in backup/, its path printed"_qs})
        + line(u"due [--received | --all] [--days N]"_qs,
               {u"the issued cheques falling due in the next N"_qs, u"days (default 7, today included), earliest"_qs,
                u"first: register number, cheque number, date,"_qs})
        + line(u"    [--program-dir DIR]"_qs,
               {u"amount, payee and bank, tab-separated;"_qs, u"--received: the received cheques to collect"_qs,
                u"(id, serial, date, amount, drawer, bank);"_qs, u"--all: both, each line first 'pay' or 'collect'"_qs})
        + line(u"unregistered [--program-dir DIR]"_qs,
               {u"the cheques printed longer ago than"_qs, u"[sayad] register_within_hours (default 24) and"_qs,
                u"not registered in the Sayad system, earliest"_qs,
                u"printed first: register number, cheque number,"_qs,
                u"Sayad identifier, date, amount, payee and when"_qs, u"first printed, tab-separated"_qs});
}

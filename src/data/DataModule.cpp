/*
 * Holds the process's one connection and opens it on either the local file or the server that
 * DatabaseServer names. Both OpenDatabase and the two-step
 * StartOpeningDatabase/FinishOpeningDatabase end in openChecked. The two-step path runs the quick
 * check on a worker thread with its own connection, then hands that thread's findings, or its
 * exception, to openChecked in place of checking again. When a check fails or throws, the
 * connection is closed before the error leaves. The data_version count taken at opening is what
 * CloseAtCleanEnd compares against before it writes the clean-end mark, and that mark lets a later
 * start skip the page check.
 */
#include "DataModule.h"

#include "DatabaseServer.h"
#include "LookupValue.h"
#include "Parameters.h"
#include "ProgramFolder.h"
#include "numbering/NextNumber.h"
#include "texts/SolarHijri.h"

#include "platform/notify/BidiText.h"

#include "safety/CleanEndMark.h"
#include "safety/DatabaseCheck.h"
#include "safety/DatabaseRestore.h"
#include "safety/ProgramSchema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace {

// Opens `path` on `connection`. A missing file, or one the engine finds
// damaged on opening it, cannot be worked on; any other failure (another
// program holding the file) is thrown as it is, and may pass.
void openOrRefuse(SqlDatabase &connection, const QString &path)
{
    // A missing path is refused before the engine is asked, so the error carries the single
    // problem that the file was not found.
    if (!QFileInfo::exists(path))
        throw DatabaseUnusableError(path, {u"فايل پيدا نشد."_qs});
    try {
        connection.open(path);
    } catch (const DatabaseError &error) {
        // Only damage becomes an unusable-database error. Any other failure is rethrown unchanged,
        // so the caller can tell a file that is held elsewhere from one that cannot be used.
        if (!error.isDamage())
            throw;
        throw DatabaseUnusableError(path, {error.message()});
    }
}

} // namespace

DataModule *DM = nullptr;

DataModule::DataModule(std::function<void(DataModule &)> onCreated)
{
    // DM is set before DataModuleCreate, so code run by onCreated can already reach this module
    // through DM.
    DM = this;
    m_connection.setTrace([this](const QString &statement) { TraceSql(statement); });
    // Without an application object the arguments stay empty, so TraceSql finds no mode and traces
    // nothing unless setCommandLineArguments is called.
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments().mid(1);
    DataModuleCreate(onCreated);
}

DataModule::~DataModule()
{
    m_connection.close();
    // DM is cleared only if it still points here, so destroying an older module leaves a newer one
    // reachable.
    if (DM == this)
        DM = nullptr;
}

void DataModule::DataModuleCreate(const std::function<void(DataModule &)> &onCreated)
{
    if (onCreated)
        onCreated(*this);
}

// The message is a heading with the isolated path, followed by one problem per line; the path and
// the list are also kept for callers.
DatabaseUnusableError::DatabaseUnusableError(const QString &path, const QStringList &problems)
    : DatabaseError(QStringLiteral("با فايل پايگاه داده «%1» نمي توان کار کرد:\n").arg(Isolated(path))
                    + problems.join(u'\n'))
    , m_path(path)
    , m_problems(problems)
{
}

QString DataModule::DatabasePath() const
{
    return DataFolder() + u"cheque.db"_qs;
}

bool DataModule::UsesServer() const
{
    return !DatabaseServer().isEmpty();
}

void DataModule::OpenDatabase()
{
    openChecked([this] { return CheckDatabase(m_connection, CheckDepth::Quick); });
}

void DataModule::openServer()
{
    // Closing first drops any earlier connection, whether to a file or a server, before the new
    // one is made.
    m_connection.close();
    const QString server = CheckedDatabaseServer();
    m_connection.openServer(server);
    // A server database the program's tables were never put on.
    SqlQuery users(m_connection);
    // A table named users in the current schema is the sign that the program's tables were put on
    // this server.
    users.prepare(u"select count(*) from information_schema.tables"
                  " where table_schema = current_schema() and table_name = 'users'"_qs);
    // No row and a count of zero both mean the database was never prepared. The query and then the
    // connection are closed, so the module is left closed.
    if (!users.next() || users.value(0).toInt() == 0) {
        users.close();
        m_connection.close();
        throw DatabaseUnusableError(server,
                                    {u"جدول هاي برنامه روي اين پايگاه داده سرور نيست؛ "
                                     u"آن را با cheque-cli server-init يا server-copy آماده کنيد."_qs});
    }
    users.close();
    // The schema is compared only once the tables are known to exist; any difference closes the
    // connection.
    const QStringList problems = SchemaProblems(m_connection);
    if (!problems.isEmpty()) {
        m_connection.close();
        throw DatabaseUnusableError(server, problems);
    }
}

void DataModule::openChecked(const std::function<QStringList()> &check)
{
    // On a server the check callback is never run; openServer checks only that the tables exist
    // and that the schema matches.
    if (UsesServer()) {
        openServer();
        return;
    }
    m_connection.close();
    const QString path = DatabasePath();
    openOrRefuse(m_connection, path);
    // The check reads; nothing is written to a file that fails it.
    QStringList problems;
    // If the check throws, the connection is closed and the same exception is passed on.
    try {
        problems = check();
    } catch (...) {
        m_connection.close();
        throw;
    }
    if (!problems.isEmpty()) {
        m_connection.close();
        throw DatabaseUnusableError(path, problems);
    }
    // The rollback journal, whatever a tool may have set: with full syncing,
    // a power cut loses at most the transaction being written.
    m_connection.execute(u"pragma journal_mode = delete"_qs);
    m_othersWritesAtOpening = othersWrites();
}

qint64 DataModule::othersWrites()
{
    SqlQuery query(m_connection);
    query.prepare(u"pragma data_version"_qs);
    // The value -1 stands for a statement that returned no row.
    return query.next() ? query.value(0).toLongLong() : -1;
}

std::unique_ptr<DatabaseOpening> DataModule::StartOpeningDatabase()
{
    std::unique_ptr<DatabaseOpening> opening(new DatabaseOpening);
    const QString path = DatabasePath();
    // A server opening finishes at once with no problems; FinishOpeningDatabase then goes straight
    // to openServer.
    if (UsesServer()) {
        // The server keeps its own pages; it is only connected to.
        opening->m_finished = true;
    } else if (TakeCleanEndMark(path)) {
        opening->m_checkSkipped = true;
        opening->m_finished = true;
    } else {
        // m_finished stays false until the thread's finished signal has been handled.
        opening->checkOnThread(path);
    }
    return opening;
}

void DataModule::FinishOpeningDatabase(const DatabaseOpening &opening)
{
    // The connection is closed before a stored failure is rethrown, so a failed opening leaves it
    // closed just as OpenDatabase does.
    m_connection.close();
    if (opening.m_failure)
        std::rethrow_exception(opening.m_failure);
    openChecked(
        [&] { return opening.m_checkSkipped ? CheckDatabase(m_connection, CheckDepth::Schema) : opening.m_problems; });
}

void DataModule::CloseAtCleanEnd()
{
    // What another program wrote meanwhile was never checked by this one, so
    // this one cannot vouch for the file.
    if (m_connection.isServer()) {
        m_connection.close();
        return;
    }
    bool settled = false;
    try {
        // Any DatabaseError while asking leaves settled false, so no mark is written.
        settled = m_connection.isOpen() && !m_connection.inTransaction() && othersWrites() == m_othersWritesAtOpening;
    } catch (const DatabaseError &) {
        // Unmarked: the next start checks the whole file.
    }
    m_connection.close();
    // The mark is written only after the connection is closed.
    if (settled)
        WriteCleanEndMark(DatabasePath());
}

void DatabaseOpening::checkOnThread(const QString &path)
{
    m_thread = QThread::create([this, path] {
        try {
            // The thread uses a connection of its own, because a connection serves only the thread
            // that opened it.
            SqlDatabase connection;
            openOrRefuse(connection, path);
            m_problems = CheckDatabase(connection, CheckDepth::Quick);
        } catch (...) {
            m_failure = std::current_exception();
        }
    });
    // With this object as context, the handler runs on the object's own thread. That means
    // m_finished is set, and finished is emitted, on the starting thread rather than on the
    // worker.
    connect(m_thread, &QThread::finished, this, [this] {
        m_finished = true;
        emit finished();
    });
    m_thread->start();
}

DatabaseOpening::~DatabaseOpening()
{
    // Waiting keeps the worker from writing into this object after it is gone.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString DataModule::RestoreFromBackup(const QString &source, int keep)
{
    // A server database is refused before anything is closed, so the connection stays as it was.
    if (UsesServer())
        throw DatabaseError(u"پايگاه داده سرور را مدير سرور با cheque-cli restore --server برمي گرداند."_qs);
    // The file is closed so that RestoreDatabase can put the backup in its place.
    m_connection.close();
    QString kept;
    try {
        kept = RestoreDatabase(DataFolder(), source, keep);
    } catch (...) {
        // The replaced database is reopened before the restore's error is rethrown. A failure of
        // this reopening is swallowed.
        try {
            OpenDatabase();
        } catch (...) {
            // The restore's own failure is the one to tell.
        }
        throw;
    }
    // After a successful restore, an error thrown by this opening reaches the caller instead of
    // the kept path.
    OpenDatabase();
    return kept;
}

QVariant DataModule::SelectValue(const QString &sql, const QVariantMap &bound)
{
    SqlQuery query(m_connection);
    query.prepare(sql);
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        query.bindValue(it.key(), it.value());
    // Only the first row is read.
    return query.next() ? query.value(0) : QVariant();
}

QString DataModule::GetParam(const QString &name)
{
    return ReadParameter(m_connection, name);
}

void DataModule::LookupValue(const QString &table, const QString &keyFields, QVariant &result, const QString &aggregate,
                             const QString &field, const QVariant &keyValues)
{
    ::LookupValue(m_connection, table, keyFields, result, aggregate, field, keyValues);
}

QString DataModule::NextNumber(const QString &accountingPeriod, const QString &documentKind, const QString &siteCode,
                               const QVariantMap &record)
{
    // Today's solar date from the program's clock is passed alongside the period and the site
    // code.
    return NextDocumentNumber(m_connection, documentKind, {accountingPeriod, siteCode, SolarHijri::TodayShamsi()},
                              record);
}

void DataModule::TraceSql(const QString &statement)
{
    // Only the first argument is consulted, compared without regard to case; any other value
    // traces nothing.
    const QString mode = m_arguments.value(0);
    if (mode.compare(u"/trace"_qs, Qt::CaseInsensitive) == 0) {
        traceFile.CopyToClipboard(statement);
    } else if (mode.compare(u"/trace_to_file"_qs, Qt::CaseInsensitive) == 0) {
        traceFile.FileName = DataFolder() + u"sql_log.txt"_qs;
        // The leading CRLF puts each appended statement on a line of its own in sql_log.txt.
        traceFile.WriteText(u"\r\n"_qs + statement, true);
    }
}

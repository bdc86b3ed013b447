/*
 * Holds one database connection: either an SQLite file or in-memory handle, or a libpq server
 * connection. Most methods test m_server first and use the file handle otherwise. Server
 * statements are translated once per text by ServerText and cached. runOnServer runs them, retries
 * with changed parameter types when the server cannot infer them, and remembers the plan that
 * worked. File statements are encoded in code page 1256, and texts run through executeKept stay
 * prepared for reuse. open, openInMemory and openServer each close any previous connection first.
 * The transaction classes at the end begin and finish transactions on a SqlDatabase that outlives
 * them.
 */
#include "SqlDatabase.h"

#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "ServerText.h"
#include "platform/notify/BidiText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <optional>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// A server's answer that did not succeed is cleared and thrown as its error.
void throwUnlessDone(pg_conn *server, PGresult *result)
{
    // Both success statuses return and leave the result to the caller. On failure the result is
    // cleared here before the throw, so callers never clear it twice.
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return;
    const DatabaseError error = ServerText::ErrorOf(server, result);
    PQclear(result);
    throw error;
}

QString engineMessage(sqlite3 *handle, int code)
{
    // With a handle the message is decoded from code page 1256, the encoding statements are sent
    // in. Without one, only the engine's generic text for the code is available.
    return handle ? Cp1256::decode(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

// What the user can do about the failures that are theirs to mend.
QString explanation(int primaryCode)
{
    // Takes the primary code. Unlisted codes return empty, so EngineError keeps the engine's text
    // alone.
    switch (primaryCode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"پايگاه داده در دست برنامه ديگري است و پس از چند ثانيه انتظار آزاد نشد. "
               u"چيزي نوشته نشد؛ کمي بعد دوباره امتحان کنيد."_qs;
    case SQLITE_FULL:
        return u"ديسک پر است و پايگاه داده نوشته نشد. چيزي از آن کم نشده است؛ "
               u"جايي روي ديسک خالي کنيد و دوباره امتحان کنيد."_qs;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return u"پايگاه داده نوشته نشد: پوشه برنامه يا فايل "_qs + Isolated(u"cheque.db"_qs)
            + u" فقط خواندني است. اجازه نوشتن در آن را بدهيد و دوباره امتحان کنيد."_qs;
    case SQLITE_IOERR:
        return u"خواندن يا نوشتن پايگاه داده روي ديسک نشد."_qs;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return u"فايل پايگاه داده آسيب ديده است يا پايگاه داده اين برنامه نيست."_qs;
    default:
        return {};
    }
}

} // namespace

bool DatabaseError::isBusy() const
{
    // Covers both engines: the file's busy or locked codes, or the server state 55P03 that
    // ServerText::ErrorOf also explains.
    return m_engineCode == SQLITE_BUSY || m_engineCode == SQLITE_LOCKED || m_serverState == u"55P03"_qs;
}

bool DatabaseError::isDamage() const
{
    return m_engineCode == SQLITE_CORRUPT || m_engineCode == SQLITE_NOTADB;
}

bool DatabaseError::isDuplicateKey() const
{
    // The file engine keeps only the primary code, which all constraint failures share, so the
    // message text picks out a unique-key failure.
    return m_serverState == u"23505"_qs
        || (m_engineCode == SQLITE_CONSTRAINT && message().contains(u"UNIQUE constraint failed"_qs));
}

bool DatabaseError::isConnectionLost() const
{
    // Any state of class 08, or one of the three listed 57P states, counts as a lost connection.
    return m_serverState.startsWith(u"08"_qs) || m_serverState == u"57P01"_qs || m_serverState == u"57P02"_qs
        || m_serverState == u"57P03"_qs;
}

bool DatabaseError::isRetryable() const
{
    return m_serverState == u"40001"_qs || m_serverState == u"40P01"_qs;
}

DatabaseError EngineError(sqlite3 *handle, int code)
{
    // Extended codes are switched on, so the low byte gives the primary code. For example,
    // SQLITE_IOERR_READ (266) & 0xff is 10, SQLITE_IOERR. The full code is still compared below
    // for the rollback case.
    const int primary = code & 0xff;
    const QString engine = engineMessage(handle, code);
    // Not a folder that may not be written: a transaction a crash left half
    // written, which only a connection that may write can roll back.
    const QString words = code == SQLITE_READONLY_ROLLBACK
        ? u"فايل پايگاه داده تراکنش نيمه تمامي دارد که با باز شدن آن در برنامه برگردانده مي شود."_qs
        : explanation(primary);
    if (words.isEmpty())
        return DatabaseError(engine, primary);
    return DatabaseError(words + u" ("_qs + Isolated(engine) + u')', primary);
}

SqlDatabase::~SqlDatabase()
{
    close();
}

void SqlDatabase::open(const QString &path, Access access)
{
    // Closing first finalizes kept statements and releases any earlier handle or server connection
    // before the new one takes their place.
    close();
    // The engine is told not to create the file; the check before it gives a
    // clear message for the common case of a missing file.
    if (!QFile::exists(path))
        throw DatabaseError(QStringLiteral("فايل پايگاه داده «%1» پيدا نشد.").arg(Isolated(path)));

    sqlite3 *handle = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails instead of being created empty. NOMUTEX
    // leaves serialisation to the caller, so one thread at a time must use the connection.
    const int code = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &handle,
        (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const DatabaseError error = EngineError(handle, code);
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(handle);
        throw DatabaseError(QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), error.message()),
                            error.engineCode());
    }
    m_handle = handle;
    m_path = path;
    // Extended codes must be on for EngineError to tell SQLITE_READONLY_ROLLBACK apart from plain
    // read-only.
    sqlite3_extended_result_codes(m_handle, 1);
    // The wait is set before the first statement below, so a file locked by another program waits
    // rather than failing at once.
    sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
    try {
        // Reading the schema here turns a file that is not a database into an
        // error now rather than at the first query. Neither setting writes
        // to the file.
        execute(u"pragma foreign_keys = on; pragma synchronous = full; select count(*) from sqlite_master;"_qs);
    } catch (const DatabaseError &error) {
        // A failed check leaves the object closed, as if open had never succeeded.
        close();
        throw DatabaseError(QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), error.message()),
                            error.engineCode());
    }
}

void SqlDatabase::openInMemory()
{
    close();
    sqlite3 *handle = nullptr;
    // The in-memory database is private to this connection, so no busy timeout is set.
    const int code = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const DatabaseError error = EngineError(handle, code);
        sqlite3_close(handle);
        throw error;
    }
    m_handle = handle;
    m_path = u":memory:"_qs;
    sqlite3_extended_result_codes(m_handle, 1);
    execute(u"pragma foreign_keys = on"_qs);
}

void SqlDatabase::setBusyTimeout(int milliseconds)
{
    // The value is stored for later opens and applied at once to whichever connection is open.
    m_busyTimeoutMs = milliseconds;
    if (m_handle)
        sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
    if (m_server)
        applyServerLockTimeout();
}

void SqlDatabase::backupTo(const QString &destination) const
{
    if (m_server)
        throw DatabaseError(u"پايگاه داده روي سرور با pg_dump پشتيبان گيري مي شود، نه از درون برنامه."_qs);
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    // The copy is written beside the destination and renamed only after success, so a failed
    // backup never leaves a half-written destination.
    const QString partial = destination + u".part"_qs;
    QFile::remove(partial);

    sqlite3 *target = nullptr;
    // CREATE is needed here because the part file was just removed.
    int code = sqlite3_open_v2(QFile::encodeName(partial).constData(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const DatabaseError error = EngineError(target, code);
        sqlite3_close(target);
        QFile::remove(partial);
        throw error;
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_handle, "main");
    if (!backup) {
        // A failed backup_init records its error on the target connection, so the target's code
        // and message are used.
        const DatabaseError error = EngineError(target, sqlite3_errcode(target));
        sqlite3_close(target);
        QFile::remove(partial);
        throw error;
    }
    // All pages in one step: the source stays read-locked for the whole copy,
    // so the copy is one committed state. A writer that holds the file longer
    // than the connection's own wait ends the attempt as busy.
    int waitedMs = 0;
    do {
        code = sqlite3_backup_step(backup, -1);
        // Busy or locked: sleep 50 ms and try again until the waits add up to m_busyTimeoutMs.
        // With 5000 ms that is at most 100 waits before the busy code ends the loop.
        if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && waitedMs < m_busyTimeoutMs) {
            QThread::msleep(50);
            waitedMs += 50;
            code = SQLITE_OK;
        }
    } while (code == SQLITE_OK);
    // Finish runs on every path, success or not, before the step's code is examined.
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        // A null handle makes the message the engine's generic text for the code.
        const DatabaseError error = EngineError(nullptr, code);
        sqlite3_close(target);
        QFile::remove(partial);
        throw error;
    }
    // Closing the target can itself fail, and that failure discards the copy.
    code = sqlite3_close(target);
    if (code != SQLITE_OK) {
        QFile::remove(partial);
        throw EngineError(nullptr, code);
    }
    // QFile::rename does not overwrite an existing file, so the old backup is removed first.
    QFile::remove(destination);
    if (!QFile::rename(partial, destination)) {
        QFile::remove(partial);
        throw DatabaseError(QStringLiteral("فايل پشتيبان «%1» نوشته نشد.").arg(Isolated(destination)));
    }
}

void SqlDatabase::close()
{
    // Kept statements must be finalized while the handle is still open. Ones still in use are left
    // to their queries.
    finalizeKeptStatements();
    // The schema checks, server plans and translations belong to this connection and must not
    // carry over to the next one.
    m_schemaChecks.clear();
    m_serverPlans.clear();
    m_serverStatements.clear();
    if (m_server) {
        PQfinish(m_server);
        m_server = nullptr;
    }
    if (m_handle) {
        // A query still open on the connection keeps it alive until the
        // query is closed.
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }
}

sqlite3_stmt *SqlDatabase::takeKeptStatement(const QString &sql)
{
    // A statement that is in use is not handed out, so a nested run of the same text prepares its
    // own copy.
    const auto found = m_kept.find(sql);
    if (found == m_kept.end() || found->inUse)
        return nullptr;
    found->inUse = true;
    return found->statement;
}

bool SqlDatabase::keepStatement(const QString &sql, sqlite3_stmt *statement)
{
    // Returning false leaves the statement with the caller, who must finalize it.
    if (m_kept.contains(sql))
        return false;
    // At the limit every idle statement is dropped at once. If all are in use, nothing is kept.
    if (m_kept.size() >= kKeptStatementLimit) {
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (it->inUse) {
                ++it;
                continue;
            }
            sqlite3_finalize(it->statement);
            it = m_kept.erase(it);
        }
        if (m_kept.size() >= kKeptStatementLimit)
            return false;
    }
    // Stored as in use because the caller is about to run it.
    m_kept.insert(sql, {statement, true});
    return true;
}

bool SqlDatabase::giveBackKeptStatement(const QString &sql, sqlite3_stmt *statement)
{
    const auto found = m_kept.find(sql);
    // Only the very statement kept under this text is reset. One prepared while the kept copy was
    // busy returns false and is finalized by its caller.
    if (found == m_kept.end() || found->statement != statement)
        return false;
    sqlite3_reset(statement);
    // Clearing bindings leaves no value from this run for the next borrower.
    sqlite3_clear_bindings(statement);
    found->inUse = false;
    return true;
}

void SqlDatabase::executeKept(const QString &sql)
{
    // The server has no prepared-statement cache here; execute's translation cache serves instead.
    if (m_server) {
        execute(sql);
        return;
    }
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    sqlite3_stmt *statement = takeKeptStatement(sql);
    bool kept = statement != nullptr;
    if (!kept) {
        const QByteArray bytes = Cp1256::encode(sql);
        const int code = sqlite3_prepare_v2(m_handle, bytes.constData(), int(bytes.size()), &statement, nullptr);
        if (code != SQLITE_OK) {
            sqlite3_finalize(statement);
            throw EngineError(m_handle, code);
        }
        kept = keepStatement(sql, statement);
    }
    // Rows are stepped through and discarded; only whether the statement finished matters.
    int code = sqlite3_step(statement);
    while (code == SQLITE_ROW)
        code = sqlite3_step(statement);
    // The error is built from the handle's message before the statement is reset or finalized, and
    // thrown only after the statement is released.
    const std::optional<DatabaseError> error =
        code == SQLITE_DONE ? std::nullopt : std::optional<DatabaseError>(EngineError(m_handle, code));
    if (!(kept && giveBackKeptStatement(sql, statement)))
        sqlite3_finalize(statement);
    if (error)
        throw *error;
}

void SqlDatabase::finalizeKeptStatements()
{
    for (const KeptStatement &kept : std::as_const(m_kept)) {
        // One in use is finalized by its query.
        if (!kept.inUse)
            sqlite3_finalize(kept.statement);
    }
    m_kept.clear();
    // sqlite3_finalize accepts a null statement, so this holds whether or not the probe was ever
    // prepared.
    sqlite3_finalize(m_schemaProbe);
    m_schemaProbe = nullptr;
}

int SqlDatabase::schemaRecompilations()
{
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    // The engine compiles a statement again when it finds the schema changed
    // since the statement was compiled: a schema statement on any connection
    // to the file, or the rollback of one, temporary tables included. The
    // probe reads nothing; running it is that look.
    if (!m_schemaProbe) {
        const int code =
            sqlite3_prepare_v2(m_handle, "select 1 from sqlite_master limit 0", -1, &m_schemaProbe, nullptr);
        if (code != SQLITE_OK) {
            m_schemaProbe = nullptr;
            throw EngineError(m_handle, code);
        }
    }
    // Stepping is what triggers a recompile when the schema changed. The reset leaves the probe
    // ready for the next look.
    const int code = sqlite3_step(m_schemaProbe);
    sqlite3_reset(m_schemaProbe);
    if (code != SQLITE_DONE)
        throw EngineError(m_handle, code);
    // The counter is cumulative over the probe's life, so callers compare it with an earlier
    // reading.
    return sqlite3_stmt_status(m_schemaProbe, SQLITE_STMTSTATUS_REPREPARE, 0);
}

void SqlDatabase::checkSchemaOnce(const QString &key, const std::function<void()> &check)
{
    if (m_server) {
        // The server's schema changes only by the program's own schema
        // steps, which run before any check: a check passes for the
        // connection's life.
        if (m_schemaChecks.contains(key))
            return;
        check();
        m_schemaChecks.insert(key, 0);
        return;
    }
    // For example, if key passed at 3 and another connection alters a table, the probe recompiles,
    // the count becomes 4, check runs again and 4 is stored. A check that throws stores nothing.
    const int recompilations = schemaRecompilations();
    const auto passed = m_schemaChecks.constFind(key);
    if (passed != m_schemaChecks.cend() && *passed == recompilations)
        return;
    check();
    m_schemaChecks.insert(key, recompilations);
}

void SqlDatabase::execute(const QString &sql)
{
    if (m_server) {
        // Said the server's way, as every prepared statement is.
        const ServerText::Statement &statement = serverStatement(sql);
        // PQexec cannot bind values, so a statement with parameters must go through a prepared
        // path.
        if (!statement.names.isEmpty())
            throw DatabaseError(u"دستوري که پارامتر دارد را بايد آماده کرد و مقدارهايش را داد."_qs);
        ensureServerConnection();
        // PQexec may run several semicolon-separated statements in one text.
        PGresult *result = PQexec(m_server, statement.text.constData());
        throwUnlessDone(m_server, result);
        // PQcmdTuples is empty for commands that report no row count, and that empty text becomes
        // 0.
        m_serverChanges = QByteArray(PQcmdTuples(result)).toInt();
        PQclear(result);
        return;
    }
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    const QByteArray bytes = Cp1256::encode(sql);
    // sqlite3_exec runs every statement in the text in turn and stops at the first failure.
    const int code = sqlite3_exec(m_handle, bytes.constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throw EngineError(m_handle, code);
}

void SqlDatabase::beginTransaction()
{
    // On the file, begin immediate takes the write lock at once, so a busy file fails here after
    // the busy wait and not at the first write.
    execute(m_server ? u"begin"_qs : u"begin immediate"_qs);
}

void SqlDatabase::commit()
{
    execute(u"commit"_qs);
}

void SqlDatabase::rollback()
{
    // With no transaction open this does nothing, so destructors can call it freely.
    if (inTransaction())
        execute(u"rollback"_qs);
}

bool SqlDatabase::inTransaction() const
{
    // Active, in-transaction and in-error states all count as open; only idle and unknown do not.
    if (m_server)
        return PQtransactionStatus(m_server) != PQTRANS_IDLE && PQtransactionStatus(m_server) != PQTRANS_UNKNOWN;
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

qint64 SqlDatabase::lastInsertRowId() const
{
    if (m_server) {
        // The number the last insert drew from its table's series.
        PGresult *result = PQexec(m_server, "select lastval()");
        qint64 id = 0;
        // lastval fails when this session has drawn no series value; the id then stays 0 and
        // nothing is thrown.
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
            id = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
        PQclear(result);
        return id;
    }
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

int SqlDatabase::changes() const
{
    if (m_server)
        return m_serverChanges;
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

void SqlDatabase::openServer(const QString &connection)
{
    close();
    // Persian words in the statements and rows cross as UTF-8.
    const QByteArray keywords[] = {"dbname", "client_encoding", "application_name"};
    // The connection text is passed as dbname with expand_dbname set to 1 below, so it may be a
    // whole libpq connection string or URI.
    const QByteArray values[] = {connection.toUtf8(), "UTF8", "cheque"};
    const char *keywordList[] = {keywords[0].constData(), keywords[1].constData(), keywords[2].constData(), nullptr};
    const char *valueList[] = {values[0].constData(), values[1].constData(), values[2].constData(), nullptr};
    pg_conn *server = PQconnectdbParams(keywordList, valueList, 1);
    if (PQstatus(server) != CONNECTION_OK) {
        const QString engine = QString::fromUtf8(PQerrorMessage(server)).trimmed();
        PQfinish(server);
        // State 08001 lets callers treat a failed open like any other lost connection.
        throw DatabaseError(u"به سرور پايگاه داده وصل نشد. نشاني سرور در تنظيمات و اجازه ورود به آن را بررسي کنيد. ("_qs
                                + Isolated(engine) + u')',
                            u"08001"_qs);
    }
    m_server = server;
    m_serverConnection = connection;
    // The connection's description without a password, for messages.
    QStringList described;
    if (PQconninfoOption *options = PQconninfo(m_server)) {
        for (PQconninfoOption *option = options; option->keyword; ++option) {
            const QByteArray keyword = option->keyword;
            // Only these four keywords are described, so a password never reaches the text used in
            // messages.
            if (option->val && (keyword == "host" || keyword == "port" || keyword == "dbname" || keyword == "user"))
                described.append(QString::fromUtf8(keyword) + u'=' + QString::fromUtf8(option->val));
        }
        PQconninfoFree(options);
    }
    m_path = described.join(u' ');
    // Server notices are discarded instead of being printed by libpq's default processor.
    PQsetNoticeProcessor(
        m_server, [](void *, const char *) {}, nullptr);
    applyServerLockTimeout();
}

void SqlDatabase::applyServerLockTimeout()
{
    // Waits for a row another program holds as long as the file engine waits
    // for the file.
    PGresult *result =
        PQexec(m_server, QStringLiteral("set lock_timeout = %1").arg(m_busyTimeoutMs).toUtf8().constData());
    // lock_timeout is read in milliseconds, the same unit as the file engine's busy wait.
    throwUnlessDone(m_server, result);
    PQclear(result);
}

bool SqlDatabase::ConnectionHasPassword(const QString &connection)
{
    char *failure = nullptr;
    // Only parses the text; nothing connects. An empty password counts as none.
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &failure);
    if (failure)
        PQfreemem(failure);
    if (!options)
        return false;
    bool has = false;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            has = true;
    }
    PQconninfoFree(options);
    return has;
}

QString SqlDatabase::location() const
{
    return m_server ? u"server:"_qs + m_serverConnection : m_path;
}

void SqlDatabase::openLocation(const QString &location, Access access)
{
    // mid(7) drops the seven characters of "server:", undoing location().
    if (location.startsWith(u"server:"_qs))
        openServer(location.mid(7));
    else
        open(location, access);
}

SqlDatabase::StatementShape SqlDatabase::describe(const QString &sql)
{
    StatementShape shape;
    if (m_server) {
        const ServerText::Statement &statement = serverStatement(sql);
        // A text that translates to nothing, such as whitespace, is reported as empty without
        // asking the server.
        if (QByteArray(statement.text).trimmed().isEmpty()) {
            shape.empty = true;
            return shape;
        }
        ensureServerConnection();
        // Preparing the unnamed statement replaces any earlier unnamed one on this connection.
        PGresult *prepared = PQprepare(m_server, "", statement.text.constData(), 0, nullptr);
        throwUnlessDone(m_server, prepared);
        PQclear(prepared);
        PGresult *described = PQdescribePrepared(m_server, "");
        throwUnlessDone(m_server, described);
        shape.parameterCount = PQnparams(described);
        QList<std::pair<Oid, int>> types;
        for (int i = 0; i < PQnfields(described); ++i) {
            shape.names.append(QString::fromUtf8(PQfname(described, i)));
            types.append({PQftype(described, i), PQfmod(described, i)});
        }
        PQclear(described);
        if (types.isEmpty())
            return shape;
        // The columns' type names, in one question.
        QStringList oids;
        QStringList modifiers;
        for (const auto &[type, modifier] : std::as_const(types)) {
            oids.append(QString::number(type));
            modifiers.append(QString::number(modifier));
        }
        // One round trip names all columns. The two comma lists are unnested in parallel, and
        // ordinality keeps the names in column order.
        PGresult *named = runOnServer(
            "select format_type(t, m) from unnest(string_to_array($1, ',')::oid[], string_to_array($2, ',')::integer[])"
            " with ordinality as c(t, m, n) order by n",
            {ServerText::ValueFor(oids.join(u',')), ServerText::ValueFor(modifiers.join(u','))});
        for (int i = 0; i < PQntuples(named); ++i)
            shape.declaredTypes.append(QString::fromUtf8(PQgetvalue(named, i, 0)));
        PQclear(named);
        return shape;
    }
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    const QByteArray bytes = Cp1256::encode(sql);
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int code = sqlite3_prepare_v2(m_handle, bytes.constData(), int(bytes.size()), &statement, &tail);
    if (code != SQLITE_OK)
        throw EngineError(m_handle, code);
    // A text holding only whitespace or comments prepares to a null statement.
    if (!statement) {
        shape.empty = true;
        return shape;
    }
    shape.parameterCount = sqlite3_bind_parameter_count(statement);
    // The tail is what follows the first statement; any non-blank tail sets more.
    shape.more = tail && !QByteArray(tail).trimmed().isEmpty();
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        shape.names.append(Cp1256::decode(sqlite3_column_name(statement, i)));
        const char *declared = sqlite3_column_decltype(statement, i);
        // Expressions have no declared type, so their entry is empty.
        shape.declaredTypes.append(QString::fromLatin1(declared ? declared : ""));
    }
    sqlite3_finalize(statement);
    return shape;
}

void SqlDatabase::ensureServerConnection()
{
    if (PQstatus(m_server) == CONNECTION_OK)
        return;
    // PQreset reconnects with the same parameters. The session's lock_timeout is lost, so it is
    // set again below.
    PQreset(m_server);
    if (PQstatus(m_server) != CONNECTION_OK)
        throw ServerText::ErrorOf(m_server, nullptr);
    applyServerLockTimeout();
}

const ServerText::Statement &SqlDatabase::serverStatement(const QString &sql)
{
    auto found = m_serverStatements.find(sql);
    if (found == m_serverStatements.end()) {
        // Texts built anew each time (a search's conditions) must not pile up.
        if (m_serverStatements.size() >= 1024)
            m_serverStatements.clear();
        found = m_serverStatements.insert(sql, ServerText::Translated(sql));
    }
    return *found;
}

pg_result *SqlDatabase::runOnServer(const QByteArray &sql, const QList<ServerText::Value> &values)
{
    // Types: unknown, for the server to take from where the value stands, as
    // the file engine takes any value anywhere; binary data as bytea.
    constexpr Oid kUnknown = 0;
    constexpr Oid kText = 25;
    constexpr Oid kBytea = 17;
    // Plans are keyed by the translated text, and retries change their copy of it.
    const int count = int(values.size());
    // How the statement was found to run before: its text, the types of its
    // parameters and, for each parameter added, the value it repeats.
    ServerPlan plan = m_serverPlans.value(sql);
    if (plan.text.isEmpty()) {
        plan.text = sql;
        // Unknown lets the server infer each type from context; binary values must be bytea.
        plan.types = QList<Oid>(count, kUnknown);
        for (int i = 0; i < count; ++i) {
            if (values[i].binary)
                plan.types[i] = kBytea;
        }
    }
    ensureServerConnection();
    // Each retry either adds one null-test parameter or sets one type, and the attempts are capped
    // at 2 × count + 2.
    for (int attempt = 0; attempt <= 2 * count + 1; ++attempt) {
        const int all = int(plan.types.size());
        QList<const char *> pointers(all, nullptr);
        QList<int> lengths(all, 0);
        QList<int> allFormats(all, 0);
        for (int i = 0; i < all; ++i) {
            // Positions past count are added null-test parameters; each sends the value of the
            // parameter it repeats.
            const ServerText::Value &value = values[i < count ? i : plan.repeats[i - count]];
            if (!value.null) {
                pointers[i] = value.text.constData();
                lengths[i] = int(value.text.size());
                allFormats[i] = value.binary ? 1 : 0;
            }
        }
        // The final 0 asks for text-format results, which ServerText::ValueOf expects.
        PGresult *result = PQexecParams(m_server, plan.text.constData(), all, plan.types.constData(),
                                        pointers.constData(), lengths.constData(), allFormats.constData(), 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            m_serverChanges = QByteArray(PQcmdTuples(result)).toInt();
            // A plan is saved only when a retry changed it, so a statement that works at once
            // stores nothing.
            if (attempt > 0)
                m_serverPlans.insert(sql, plan);
            return result;
        }
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // "could not determine data type of parameter $N" (42P18, or 42P08
        // for a parameter sent as of unknown type): a parameter the
        // statement first meets in a test of null (`:x is null or c = :x`).
        // That test gets a parameter of its own, typed as text, and the
        // parameter keeps the type the rest of the statement gives it.
        if (state && (qstrcmp(state, "42P18") == 0 || qstrcmp(state, "42P08") == 0)) {
            const QByteArray message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            const qsizetype dollar = message.lastIndexOf('$');
            // For example, "could not determine data type of parameter $2" gives 2.
            const int number = dollar >= 0 ? message.mid(dollar + 1).toInt() : 0;
            PQclear(result);
            if (number < 1 || number > all)
                break;
            const QRegularExpression nullTest(QStringLiteral("\\$%1(?!\\d)(\\s+is\\s+(not\\s+)?null)").arg(number),
                                              QRegularExpression::CaseInsensitiveOption);
            QString text = QString::fromUtf8(plan.text);
            // For example, with count 1, `$1 is null or c = $1` becomes `$2 is null or c = $1`,
            // with types [unknown, text] and repeats [0]. On the next try the server types $1 from
            // c.
            if (number <= count && text.contains(nullTest)) {
                text.replace(nullTest, QStringLiteral("$%1\\1").arg(all + 1));
                plan.text = text.toUtf8();
                plan.types.append(kText);
                plan.repeats.append(number - 1);
                continue;
            }
            // A parameter already typed that still cannot be inferred ends the retries.
            if (plan.types[number - 1] != kUnknown)
                break;
            // The value's own type from ServerText::ValueFor is used, such as int8 for a whole
            // number.
            plan.types[number - 1] = values[number <= count ? number - 1 : plan.repeats[number - 1 - count]].type;
            continue;
        }
        const DatabaseError error = ServerText::ErrorOf(m_server, result);
        PQclear(result);
        throw error;
    }
    throw DatabaseError(u"نوع پارامترهاي دستور معلوم نشد."_qs);
}

SqlReadTransaction::SqlReadTransaction(SqlDatabase &database)
    : m_database(database)
{
    // Inside a transaction already open this begins nothing, and m_begun stays false so the
    // destructor leaves that transaction alone.
    if (m_database.inTransaction())
        return;
    // On the server, one snapshot for every statement of the read.
    m_database.executeKept(m_database.isServer() ? u"begin isolation level repeatable read read only"_qs : u"begin"_qs);
    // On the file, plain begin defers locking until the first read.
    m_begun = true;
}

SqlReadTransaction::~SqlReadTransaction()
{
    // Finishes only a transaction this object began and that is still open.
    if (!m_begun || !m_database.inTransaction())
        return;
    try {
        m_database.executeKept(u"commit"_qs);
    } catch (...) {
        try {
            // A failed commit is followed by a rollback, and no exception leaves the destructor.
            m_database.rollback();
        } catch (...) {
            // The engine rolls back by itself when the connection closes.
        }
    }
}

SqlTransaction::SqlTransaction(SqlDatabase &database)
    : m_database(database)
{
    // On the file this takes the write lock at once (begin immediate).
    m_database.beginTransaction();
}

SqlTransaction::~SqlTransaction()
{
    // Rolls back unless commit succeeded; rollback does nothing when no transaction is open.
    if (!m_done) {
        try {
            m_database.rollback();
        } catch (...) {
            // The engine rolls back by itself when the connection closes.
        }
    }
}

void SqlTransaction::commit()
{
    m_database.commit();
    // Set only after commit returns, so a commit that throws is still rolled back by the
    // destructor.
    m_done = true;
}

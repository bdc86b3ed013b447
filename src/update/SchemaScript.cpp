#include "SchemaScript.h"

#include "UpdateError.h"
#include "platform/db/Cp1256Codec.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <QSaveFile>

#include <sqlite3.h>

#include <memory>

namespace {

void writeSelected(const QString &path, const QStringList &statements)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &statement : statements)
        bytes += statement.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UpdateError(QStringLiteral("فايل «%1» نوشته نشد: %2").arg(Isolated(path), Isolated(file.errorString())));
}

bool nothingToRun(const QStringList &statements)
{
    // A list holding only whitespace counts as nothing, so neither a scratch database nor a
    // transaction is made for it.
    return statements.join(u'\n').trimmed().isEmpty();
}

enum class Refusal { None, Transaction, Attach, Detach, WritableSchema };

// Asked by the engine as it reads each statement: the refused ones never run,
// and the reason is kept for the message.
int refuseUnsafe(void *data, int action, const char *name, const char *, const char *, const char *)
{
    Refusal found = Refusal::None;
    // The authorizer is consulted while a statement is prepared, so SQLITE_DENY makes preparation
    // fail with an authorization error and the statement never executes.
    if (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT)
        found = Refusal::Transaction;
    else if (action == SQLITE_ATTACH)
        found = Refusal::Attach;
    else if (action == SQLITE_DETACH)
        found = Refusal::Detach;
    else if (action == SQLITE_PRAGMA && name && sqlite3_stricmp(name, "writable_schema") == 0)
        found = Refusal::WritableSchema;
    if (found == Refusal::None)
        return SQLITE_OK;
    *static_cast<Refusal *>(data) = found;
    return SQLITE_DENY;
}

class RefusalGuard
{
public:
    explicit RefusalGuard(sqlite3 *handle)
        : m_handle(handle)
    {
        // The authorizer keeps a pointer to m_refusal, which is why the guard cannot be copied.
        // The destructor removes the authorizer, so the connection is unrestricted once the
        // guard's scope ends.
        sqlite3_set_authorizer(m_handle, refuseUnsafe, &m_refusal);
    }
    ~RefusalGuard() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }
    RefusalGuard(const RefusalGuard &) = delete;
    RefusalGuard &operator=(const RefusalGuard &) = delete;

    // The statement `statement` failed with the engine's `reason`: the
    // refusal when it was one, else the reason.
    UpdateError failure(const QString &statement, const QString &reason) const
    {
        const QString what = Isolated(statement);
        const QString end = u" بسته پذيرفته نشد و پايگاه داده تغيير نکرد."_qs;
        // A recorded refusal is reported instead of the engine's message, which for a denied
        // statement only says it was not authorized.
        switch (m_refusal) {
        case Refusal::Transaction:
            return UpdateError(
                QStringLiteral("دستور «%1» بسته بروز رساني تراکنش را آغاز يا پايان "
                               "مي‌دهد "
                               "(begin، commit، savepoint و مانند آن‌ها)؛ "
                               "دستورهاي بسته با هم در يک تراکنش اجرا مي‌شوند.")
                    .arg(what)
                + end);
        case Refusal::Attach:
            return UpdateError(
                QStringLiteral(
                    "دستور «%1» بسته بروز رساني پايگاه داده ديگري را وصل مي‌کند (attach) "
                    "که "
                    "پذيرفته نيست.")
                    .arg(what)
                + end);
        case Refusal::Detach:
            return UpdateError(
                QStringLiteral(
                    "دستور «%1» بسته بروز رساني پايگاه داده‌اي را جدا مي‌کند (detach) "
                    "که "
                    "پذيرفته نيست.")
                    .arg(what)
                + end);
        case Refusal::WritableSchema:
            return UpdateError(
                QStringLiteral(
                    "دستور «%1» بسته بروز رساني ساختار پايگاه داده را بي‌واسطه "
                    "مي‌نويسد "
                    "(pragma writable_schema) که پذيرفته نيست.")
                    .arg(what)
                + end);
        case Refusal::None:
            break;
        }
        return UpdateError(QStringLiteral("دستور پايگاه داده بسته بروز رساني اجرا نشد: %1\n%2\n"
                                          "هيچ يک از دستورهاي بسته اجرا نشد و پايگاه داده تغيير نکرد.")
                               .arg(Isolated(reason), what));
    }

private:
    sqlite3 *m_handle;
    Refusal m_refusal = Refusal::None;
};

struct DatabaseCloser
{
    // sqlite3_close does nothing on null, so the pointer may hold the result of a failed open.
    void operator()(sqlite3 *handle) const { sqlite3_close(handle); }
};
using ScratchDatabase = std::unique_ptr<sqlite3, DatabaseCloser>;

UpdateError scratchFailure(sqlite3 *scratch)
{
    return UpdateError(u"پايگاه داده آزمايشي براي سنجيدن دستورهاي بسته بروز رساني ساخته نشد: "_qs
                       + Isolated(Cp1256::decode(sqlite3_errmsg(scratch))));
}

// An empty database in memory with the schema of `database`: tables first,
// then what is built on them, each in the order it was made.
ScratchDatabase schemaCopy(SqlDatabase &database)
{
    sqlite3 *opened = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails. The handle is owned at once, so it
    // is closed on the throw and its error message can still be read first.
    const int code = sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ScratchDatabase scratch(opened);
    if (code != SQLITE_OK)
        throw scratchFailure(opened);

    sqlite3_stmt *raw = nullptr;
    // Internal sqlite_ objects are left out, and rows with null sql (automatic indexes) have
    // nothing to replay. Tables sort first, then indexes, views and triggers, each by rowid, so
    // what an object is built on exists before it.
    const char *const query =
        "select sql from sqlite_master"
        " where sql is not null and name not like 'sqlite\\_%' escape '\\'"
        " order by case type when 'table' then 0 when 'index' then 1 when 'view' then 2 else 3 end,"
        " rowid";
    if (sqlite3_prepare_v2(database.handle(), query, -1, &raw, nullptr) != SQLITE_OK)
        throw EngineError(database.handle(), sqlite3_errcode(database.handle()));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> schema(raw, sqlite3_finalize);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(schema.get())) == SQLITE_ROW) {
        // Read as a blob so the stored bytes reach the scratch database unchanged, with no text
        // conversion; QByteArray keeps them NUL-terminated for sqlite3_exec.
        const QByteArray sql(static_cast<const char *>(sqlite3_column_blob(schema.get(), 0)),
                             sqlite3_column_bytes(schema.get(), 0));
        if (sqlite3_exec(scratch.get(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw scratchFailure(scratch.get());
    }
    // Any result other than SQLITE_DONE means reading the schema failed partway.
    if (step != SQLITE_DONE)
        throw EngineError(database.handle(), step);
    return scratch;
}

} // namespace

QStringList SelectSchemaStatements(const QByteArray &script, const QString &currentVersion)
{
    QString text = QString::fromUtf8(script);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QStringList statements;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        const QString version = comma < 0 ? QString() : line.left(comma);
        if (CompareVersions(version, currentVersion) <= 0)
            continue;
        // The line is not trimmed, and its last character is dropped. For example, "1.2,create
        // table t(x);" with current "1.1" yields "create table t(x)". A line with no comma keeps
        // its whole text before the chop.
        statements.append(line.mid(comma + 1).chopped(1));
    }
    return statements;
}

void CheckSchemaStatements(const QStringList &statements, SqlDatabase &database)
{
    if (nothingToRun(statements))
        return;
    // The copy is built before the guard is installed, so replaying the schema is not subject to
    // the refusals.
    const ScratchDatabase scratch = schemaCopy(database);
    const RefusalGuard guard(scratch.get());
    for (const QString &statement : statements) {
        if (statement.trimmed().isEmpty())
            continue;
        QByteArray bytes;
        try {
            // Cp1256::encode throws UserError for text it cannot encode; that becomes a failure of
            // this statement.
            bytes = Cp1256::encode(statement);
        } catch (const UserError &error) {
            throw guard.failure(statement, error.message());
        }
        // sqlite3_exec runs every statement in the string, each one prepared under the authorizer.
        if (sqlite3_exec(scratch.get(), bytes.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw guard.failure(statement, Cp1256::decode(sqlite3_errmsg(scratch.get())));
    }
}

void RunSchemaStatements(const QStringList &statements, const QString &selectedPath, SqlDatabase &database)
{
    // The selected list is written before anything runs, even when it is empty.
    writeSelected(selectedPath, statements);
    if (nothingToRun(statements))
        return;

    // The transaction begins before the guard exists; the authorizer would deny starting it.
    SqlTransaction transaction(database);
    {
        // The guard's scope closes before commit, so the authorizer that denies transaction
        // statements is gone when the transaction ends.
        const RefusalGuard guard(database.handle());
        for (const QString &statement : statements) {
            if (statement.trimmed().isEmpty())
                continue;
            try {
                database.execute(statement);
            } catch (const UserError &error) {
                // A failing statement surfaces as UserError; the guard reports the recorded
                // refusal if there was one, otherwise the error's message.
                throw guard.failure(statement, error.message());
            }
        }
    }
    // Reached only when every statement ran; a throw above leaves the transaction uncommitted.
    transaction.commit();
}

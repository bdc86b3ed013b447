#include "SqlDatabase.h"

#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "platform/notify/BidiText.h"

#include <QFile>

#include <sqlite3.h>

namespace {

QString engineMessage(sqlite3 *handle)
{
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
}

} // namespace

SqlDatabase::~SqlDatabase()
{
    close();
}

void SqlDatabase::open(const QString &path)
{
    close();
    // The engine is told not to create the file; the check before it gives a
    // clear message for the common case of a missing file.
    if (!QFile::exists(path))
        throw DatabaseError(QStringLiteral("فايل پايگاه داده «%1» پيدا نشد.").arg(Isolated(path)));

    sqlite3 *handle = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const QString message = engineMessage(handle);
        sqlite3_close(handle);
        throw DatabaseError(QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), Isolated(message)));
    }
    m_handle = handle;
    m_path = path;
    sqlite3_busy_timeout(m_handle, 5000);
    try {
        // Reading the schema here turns a file that is not a database into an
        // error now rather than at the first query.
        execute(u"pragma foreign_keys = on; select count(*) from sqlite_master;"_qs);
    } catch (const DatabaseError &error) {
        close();
        throw DatabaseError(
            QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), Isolated(error.message())));
    }
}

void SqlDatabase::close()
{
    if (m_handle) {
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }
}

void SqlDatabase::execute(const QString &sql)
{
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    const QByteArray bytes = Cp1256::encode(sql);
    char *error = nullptr;
    if (sqlite3_exec(m_handle, bytes.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = Cp1256::decode(error ? error : "");
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void SqlDatabase::beginTransaction()
{
    execute(u"begin immediate"_qs);
}

void SqlDatabase::commit()
{
    execute(u"commit"_qs);
}

void SqlDatabase::rollback()
{
    if (inTransaction())
        execute(u"rollback"_qs);
}

bool SqlDatabase::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

qint64 SqlDatabase::lastInsertRowId() const
{
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

int SqlDatabase::changes() const
{
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

SqlTransaction::SqlTransaction(SqlDatabase &database)
    : m_database(database)
{
    m_database.beginTransaction();
}

SqlTransaction::~SqlTransaction()
{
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
    m_done = true;
}

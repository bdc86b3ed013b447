#include "SqlDatabase.h"

#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "platform/notify/BidiText.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

namespace {

QString engineMessage(sqlite3 *handle, int code)
{
    return handle ? Cp1256::decode(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

// What the user can do about the failures that are theirs to mend.
QString explanation(int primaryCode)
{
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
    return m_engineCode == SQLITE_BUSY || m_engineCode == SQLITE_LOCKED;
}

bool DatabaseError::isDamage() const
{
    return m_engineCode == SQLITE_CORRUPT || m_engineCode == SQLITE_NOTADB;
}

DatabaseError EngineError(sqlite3 *handle, int code)
{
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
    close();
    // The engine is told not to create the file; the check before it gives a
    // clear message for the common case of a missing file.
    if (!QFile::exists(path))
        throw DatabaseError(QStringLiteral("فايل پايگاه داده «%1» پيدا نشد.").arg(Isolated(path)));

    sqlite3 *handle = nullptr;
    const int code = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &handle,
        (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const DatabaseError error = EngineError(handle, code);
        sqlite3_close(handle);
        throw DatabaseError(QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), error.message()),
                            error.engineCode());
    }
    m_handle = handle;
    m_path = path;
    sqlite3_extended_result_codes(m_handle, 1);
    sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
    try {
        // Reading the schema here turns a file that is not a database into an
        // error now rather than at the first query. Neither setting writes
        // to the file.
        execute(u"pragma foreign_keys = on; pragma synchronous = full; select count(*) from sqlite_master;"_qs);
    } catch (const DatabaseError &error) {
        close();
        throw DatabaseError(QStringLiteral("پايگاه داده «%1» باز نشد: %2").arg(Isolated(path), error.message()),
                            error.engineCode());
    }
}

void SqlDatabase::openInMemory()
{
    close();
    sqlite3 *handle = nullptr;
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
    m_busyTimeoutMs = milliseconds;
    if (m_handle)
        sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
}

void SqlDatabase::backupTo(const QString &destination) const
{
    if (!m_handle)
        throw DatabaseError(u"پايگاه داده باز نيست."_qs);
    const QString partial = destination + u".part"_qs;
    QFile::remove(partial);

    sqlite3 *target = nullptr;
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
        if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && waitedMs < m_busyTimeoutMs) {
            QThread::msleep(50);
            waitedMs += 50;
            code = SQLITE_OK;
        }
    } while (code == SQLITE_OK);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        const DatabaseError error = EngineError(nullptr, code);
        sqlite3_close(target);
        QFile::remove(partial);
        throw error;
    }
    code = sqlite3_close(target);
    if (code != SQLITE_OK) {
        QFile::remove(partial);
        throw EngineError(nullptr, code);
    }
    QFile::remove(destination);
    if (!QFile::rename(partial, destination)) {
        QFile::remove(partial);
        throw DatabaseError(QStringLiteral("فايل پشتيبان «%1» نوشته نشد.").arg(Isolated(destination)));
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
    const int code = sqlite3_exec(m_handle, bytes.constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throw EngineError(m_handle, code);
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

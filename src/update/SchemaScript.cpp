#include "SchemaScript.h"

#include "UpdateError.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/notify/BidiText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <sqlite3.h>

namespace {

QStringList selectedStatements(const QString &scriptPath, const QString &currentVersion)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateError(QStringLiteral("اسکريپت پايگاه داده «%1» خوانده نشد: %2")
                              .arg(Isolated(scriptPath), Isolated(file.errorString())));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList statements;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        const QString version = comma < 0 ? QString() : line.left(comma);
        if (CompareVersions(version, currentVersion) <= 0)
            continue;
        statements.append(line.mid(comma + 1).chopped(1));
    }
    return statements;
}

void writeSelected(const QString &path, const QStringList &statements)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &statement : statements)
        bytes += statement.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UpdateError(QStringLiteral("فايل «%1» نوشته نشد: %2").arg(Isolated(path), Isolated(file.errorString())));
}

// While the script runs, the engine refuses any statement that would end the
// one transaction early or open another inside it.
int refuseTransactionControl(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT ? SQLITE_DENY : SQLITE_OK;
}

class TransactionGuard
{
public:
    explicit TransactionGuard(SqlDatabase &database) : m_handle(database.handle())
    {
        sqlite3_set_authorizer(m_handle, refuseTransactionControl, nullptr);
    }
    ~TransactionGuard() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

private:
    sqlite3 *m_handle;
};

} // namespace

void RunSchemaScript(const QString &scriptPath, const QString &selectedPath, SqlDatabase &database,
                     const QString &currentVersion)
{
    const QStringList statements = selectedStatements(scriptPath, currentVersion);
    writeSelected(selectedPath, statements);
    if (statements.join(u'\n').trimmed().isEmpty())
        return;

    SqlTransaction transaction(database);
    {
        const TransactionGuard guard(database);
        for (const QString &statement : statements) {
            if (statement.trimmed().isEmpty())
                continue;
            try {
                database.execute(statement);
            } catch (const UserError &error) {
                throw UpdateError(QStringLiteral("دستور پايگاه داده بسته بروز رساني اجرا نشد: %1\n%2\n"
                                                 "هيچ يک از دستورهاي بسته اجرا نشد و پايگاه داده تغيير نکرد.")
                                      .arg(Isolated(error.message()), Isolated(statement)));
            }
        }
    }
    transaction.commit();
}

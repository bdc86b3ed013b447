#include "DataModule.h"

#include "LookupValue.h"
#include "Parameters.h"
#include "ProgramFolder.h"
#include "numbering/NextNumber.h"
#include "texts/SolarHijri.h"

#include "platform/notify/BidiText.h"

#include "safety/DatabaseCheck.h"
#include "safety/DatabaseRestore.h"

#include <QCoreApplication>
#include <QFileInfo>

DataModule *DM = nullptr;

DataModule::DataModule(std::function<void(DataModule &)> onCreated)
{
    DM = this;
    m_connection.setTrace([this](const QString &statement) { TraceSql(statement); });
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments().mid(1);
    DataModuleCreate(onCreated);
}

DataModule::~DataModule()
{
    m_connection.close();
    if (DM == this)
        DM = nullptr;
}

void DataModule::DataModuleCreate(const std::function<void(DataModule &)> &onCreated)
{
    if (onCreated)
        onCreated(*this);
}

DatabaseUnusableError::DatabaseUnusableError(const QString &path, const QStringList &problems)
    : DatabaseError(QStringLiteral("با فايل پايگاه داده «%1» نمي توان کار کرد:\n").arg(Isolated(path))
                    + problems.join(u'\n'))
    , m_path(path)
    , m_problems(problems)
{
}

QString DataModule::DatabasePath() const
{
    return ProgramFolder() + u"cheque.db"_qs;
}

void DataModule::OpenDatabase()
{
    m_connection.close();
    const QString path = DatabasePath();
    if (!QFileInfo::exists(path))
        throw DatabaseUnusableError(path, {u"فايل پيدا نشد."_qs});
    try {
        m_connection.open(path);
    } catch (const DatabaseError &error) {
        if (!error.isDamage())
            throw;
        throw DatabaseUnusableError(path, {error.message()});
    }
    // The check reads; nothing is written to a file that fails it.
    QStringList problems;
    try {
        problems = CheckDatabase(m_connection, CheckDepth::Quick);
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
}

QString DataModule::RestoreFromBackup(const QString &source, int keep)
{
    m_connection.close();
    QString kept;
    try {
        kept = RestoreDatabase(ProgramFolder(), source, keep);
    } catch (...) {
        try {
            OpenDatabase();
        } catch (...) {
            // The restore's own failure is the one to tell.
        }
        throw;
    }
    OpenDatabase();
    return kept;
}

QVariant DataModule::SelectValue(const QString &sql, const QVariantMap &bound)
{
    SqlQuery query(m_connection);
    query.prepare(sql);
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        query.bindValue(it.key(), it.value());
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
    return NextDocumentNumber(m_connection, documentKind, {accountingPeriod, siteCode, SolarHijri::TodayShamsi()},
                              record);
}

void DataModule::TraceSql(const QString &statement)
{
    const QString mode = m_arguments.value(0);
    if (mode.compare(u"/trace"_qs, Qt::CaseInsensitive) == 0) {
        traceFile.CopyToClipboard(statement);
    } else if (mode.compare(u"/trace_to_file"_qs, Qt::CaseInsensitive) == 0) {
        traceFile.FileName = ProgramFolder() + u"sql_log.txt"_qs;
        traceFile.WriteText(u"\r\n"_qs + statement, true);
    }
}

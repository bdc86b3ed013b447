#include "DataModule.h"

#include "ProgramFolder.h"

#include "platform/notify/BidiText.h"
#include "platform/notify/PlainMessage.h"

#include "safety/DatabaseCheck.h"
#include "safety/DatabaseRestore.h"

#include <QCoreApplication>
#include <QFileInfo>

TDM *DM = nullptr;

namespace {

// Only text and numbers make a key condition. A null text counts as null:
// Qt keeps a null QString apart from an empty one, and an empty grid cell or
// an unset field gives the null one, which must not be compared as "".
bool IsKeyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return !value.toString().isNull();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

TDM::TDM(std::function<void(TDM &)> onCreated)
    : ScratchQuery1(m_connection)
    , ScratchQuery2(m_connection)
{
    DM = this;
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments().mid(1);
    DataModuleCreate(onCreated);
}

TDM::~TDM()
{
    ScratchQuery1.close();
    ScratchQuery2.close();
    m_connection.close();
    if (DM == this)
        DM = nullptr;
}

void TDM::DataModuleCreate(const std::function<void(TDM &)> &onCreated)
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

QString TDM::DatabasePath() const
{
    return ProgramFolder() + u"cheque.db"_qs;
}

void TDM::OpenDatabase()
{
    ScratchQuery1.close();
    ScratchQuery2.close();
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

QString TDM::RestoreFromBackup(const QString &source, int keep)
{
    ScratchQuery1.close();
    ScratchQuery2.close();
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

QVariant TDM::SelectValue(const QString &sql, const QVariantMap &bound)
{
    SqlQuery query(m_connection);
    query.prepare(sql);
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        query.bindValue(it.key(), it.value());
    return query.next() ? query.value(0) : QVariant();
}

QString TDM::GetParam(const QString &name)
{
    ScratchQuery1.prepare(u"select var_value from parameter where var_name = :name"_qs);
    ScratchQuery1.bindValue(u":name"_qs, name);
    const QString value = ScratchQuery1.next() ? ScratchQuery1.value(0).toString() : QString();
    ScratchQuery1.close();
    return value;
}

void TDM::SetParam(const QString &name, const QString &value)
{
    ScratchQuery1.prepare(u"update parameter set var_value = :value where var_name = :name"_qs);
    ScratchQuery1.bindValue(u":value"_qs, value);
    ScratchQuery1.bindValue(u":name"_qs, name);
    ScratchQuery1.exec();
    ScratchQuery1.close();
}

void TDM::LookupValue(const QString &table, const QString &keyFields, QVariant &result,
                      const QString &aggregate, const QString &field, const QVariant &keyValues)
{
    const QStringList segments = keyFields.split(u';');
    QList<std::pair<QString, QVariant>> pairs;
    if (keyValues.typeId() == QMetaType::QVariantList) {
        const QVariantList values = keyValues.toList();
        for (qsizetype i = 0; i < values.size(); ++i)
            pairs.append({segments.value(i), values[i]});
    } else {
        pairs.append({segments.value(0), keyValues});
    }

    QStringList conditions;
    QVariantList bound;
    for (const auto &[segment, value] : pairs) {
        if (!IsKeyValue(value))
            continue;
        conditions.append(segment + u":k"_qs + QString::number(bound.size()));
        bound.append(value);
    }

    const QString selected = aggregate.isEmpty() ? field : aggregate + u'(' + field + u')';
    QString sql = u"select "_qs + selected + u" as the_value from `"_qs + table + u'`';
    if (!conditions.isEmpty())
        sql += u" where "_qs + conditions.join(u" and "_qs);

    ScratchQuery2.prepare(sql);
    for (qsizetype i = 0; i < bound.size(); ++i)
        ScratchQuery2.bindValue(u":k"_qs + QString::number(i), bound[i]);
    QVariant value;
    if (ScratchQuery2.next()) {
        value = ScratchQuery2.value(0);
        if (ScratchQuery2.next()) {
            ScratchQuery2.close();
            ShowPlainMessage(u"تابع مقداري بيش از يك ركورد را بر مي گرداند"_qs);
            return;
        }
    }
    ScratchQuery2.close();
    if (!aggregate.isEmpty() && value.isNull())
        value = 0;
    result = value;
}

void TDM::LoadOrganizationLogo(QImage &picture, const QString &column)
{
    ScratchQuery2.prepare(u"select `"_qs + column + u"` from organization limit 1"_qs);
    QByteArray data;
    if (ScratchQuery2.next())
        data = ScratchQuery2.value(0).toByteArray();
    ScratchQuery2.close();
    if (data.isEmpty()) {
        picture = QImage();
        return;
    }
    // A JPEG file begins with the start-of-image marker; the check keeps the
    // decoder from taking a picture of another kind for one.
    QImage decoded;
    if (data.startsWith("\xFF\xD8\xFF"))
        decoded = QImage::fromData(data, "JPEG");
    if (decoded.isNull()) {
        throw OrganizationLogoError(
            u"لوگوي سازمان تصوير "_qs + Isolated(u"JPEG"_qs) + u" نيست و گزارش ساخته نمي شود. "_qs
            + u"در ستون "_qs + Isolated(column) + u" جدول "_qs + Isolated(u"organization"_qs)
            + u" يک تصوير "_qs + Isolated(u"JPEG"_qs) + u" بگذاريد يا آن را خالي کنيد."_qs);
    }
    picture = decoded;
}

// The numbered table and column come from a tran_setup row and are spliced
// into the statement, so they must name a table of the database and a column
// of it that holds text (the range of the search compares text).
void TDM::CheckNumberedColumn(const QString &documentKind, const QString &table, const QString &field)
{
    const QString where = u" در tran_setup براي "_qs + Isolated(documentKind);
    bool tableFound = false;
    if (IsPlainIdentifier(table)) {
        ScratchQuery1.prepare(u"select 1 from sqlite_master where type = 'table' and lower(name) = lower(:name)"_qs);
        ScratchQuery1.bindValue(u":name"_qs, table);
        tableFound = ScratchQuery1.next();
        ScratchQuery1.close();
    }
    if (!tableFound)
        throw NumberingError(u"جدول "_qs + Isolated(table) + where + u" در پايگاه داده نيست."_qs);

    std::optional<QString> declaredType;
    if (IsPlainIdentifier(field)) {
        ScratchQuery1.prepare(u"select type from pragma_table_info(:table) where lower(name) = lower(:field)"_qs);
        ScratchQuery1.bindValue(u":table"_qs, table);
        ScratchQuery1.bindValue(u":field"_qs, field);
        if (ScratchQuery1.next())
            declaredType = ScratchQuery1.value(0).toString();
        ScratchQuery1.close();
    }
    if (!declaredType)
        throw NumberingError(u"ستون "_qs + Isolated(field) + where + u" در جدول "_qs + Isolated(table)
                             + u" نيست."_qs);
    if (!HasTextAffinity(*declaredType))
        throw NumberingError(u"ستون "_qs + Isolated(field) + u" جدول "_qs + Isolated(table) + where
                             + u" متني نيست و شماره سند در آن نگه داشته نمي شود."_qs);
}

QString TDM::NextNumber(const QString &accountingPeriod, const QString &documentKind, const QString &siteCode,
                        const QVariantMap &record)
{
    ScratchQuery1.prepare(u"select key_str, tran_field, tran_table from tran_setup where ref_name = :ref_name"_qs);
    ScratchQuery1.bindValue(u":ref_name"_qs, documentKind);
    if (!ScratchQuery1.next()) {
        ScratchQuery1.close();
        throw NumberingError(MissingRuleMessage(documentKind));
    }
    const NumberingRule rule{ScratchQuery1.value(0).toString(), ScratchQuery1.value(1).toString(),
                             ScratchQuery1.value(2).toString()};
    ScratchQuery1.close();
    CheckNumberingRule(documentKind, rule);
    CheckNumberedColumn(documentKind, rule.tranTable, rule.tranField);

    const RecipeResult recipe =
        EvaluateRecipe(rule.keyStr, {accountingPeriod, siteCode, TStoM::TodayShamsi()}, record);
    // Numbers are stored in upper case, so the prefix is looked for in upper
    // case too: a recipe with lower-case letters finds its earlier numbers.
    const QString prefix = recipe.prefix.toUpper();

    QString statement;
    for (const QString &line : GreatestNumberStatement(rule.tranTable, rule.tranField))
        statement += line + u"\r\n"_qs;
    TraceSql(statement);

    ScratchQuery1.prepare(statement);
    ScratchQuery1.bindValue(u":low"_qs, GreatestNumberLow(prefix));
    ScratchQuery1.bindValue(u":high"_qs, GreatestNumberHigh(prefix));
    QStringList greatest;
    while (ScratchQuery1.next())
        greatest.append(ScratchQuery1.value(0).toString());
    ScratchQuery1.close();

    const qint64 sequence = NextSequenceNumber(greatest, prefix.size(), rule.tranTable, rule.tranField);
    return FormatDocumentNumber(prefix, sequence, recipe.width);
}

void TDM::TraceSql(const QString &statement)
{
    const QString mode = m_arguments.value(0);
    if (mode.compare(u"/trace"_qs, Qt::CaseInsensitive) == 0) {
        TxtFile.CopyToClipboard(statement);
    } else if (mode.compare(u"/trace_to_file"_qs, Qt::CaseInsensitive) == 0) {
        TxtFile.FileName = ProgramFolder() + u"sql_log.txt"_qs;
        TxtFile.WriteText(u"\r\n"_qs + statement, true);
    }
}

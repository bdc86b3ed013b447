#include "NextNumber.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <optional>

namespace {

// The numbered table and column come from a tran_setup row and are spliced
// into the statement, so they must name a table of the database and a column
// of it that holds text (the range of the search compares text).
void CheckNumberedColumn(SqlDatabase &database, const QString &documentKind, const QString &table, const QString &field)
{
    const QString where = u" در tran_setup براي "_qs + Isolated(documentKind);
    const bool tableFound = IsPlainIdentifier(table) && database.hasTable(table);
    if (!tableFound)
        throw NumberingError(u"جدول "_qs + Isolated(table) + where + u" در پايگاه داده نيست."_qs);

    std::optional<QString> declaredType;
    if (IsPlainIdentifier(field))
        declaredType = database.columnType(table, field);
    if (!declaredType)
        throw NumberingError(u"ستون "_qs + Isolated(field) + where + u" در جدول "_qs + Isolated(table) + u" نيست."_qs);
    if (!HasTextAffinity(*declaredType))
        throw NumberingError(u"ستون "_qs + Isolated(field) + u" جدول "_qs + Isolated(table) + where
                             + u" متني نيست و شماره سند در آن نگه داشته نمي شود."_qs);
}

// The search's statement for a rule's column, as it is sent and traced. It is
// built again only when the column differs from the last one numbered on
// this thread.
const QString &SearchStatement(const QString &table, const QString &field)
{
    thread_local QString lastTable;
    thread_local QString lastField;
    thread_local QString statement;
    if (statement.isEmpty() || table != lastTable || field != lastField) {
        statement.clear();
        for (const QString &line : GreatestNumberStatement(table, field))
            statement += line + u"\r\n"_qs;
        lastTable = table;
        lastField = field;
    }
    return statement;
}

} // namespace

QString NextDocumentNumber(SqlDatabase &database, const QString &documentKind, const RecipeArguments &arguments,
                           const QVariantMap &record)
{
    // One state of the file for the rule, the look at the schema and the
    // search, under one lock. Their statements stay compiled on the
    // connection from one number to the next.
    const SqlReadTransaction read(database);
    SqlQuery query(database);
    query.prepareKept(u"select key_str, tran_field, tran_table from tran_setup where ref_name = :ref_name"_qs);
    query.bindValue(u":ref_name"_qs, documentKind);
    if (!query.next())
        throw NumberingError(MissingRuleMessage(documentKind));
    const NumberingRule rule{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    query.close();
    CheckNumberingRule(documentKind, rule);
    database.checkSchemaOnce(QStringList{u"numbered text column"_qs, rule.tranTable, rule.tranField}.join(u'\n'),
                             [&] { CheckNumberedColumn(database, documentKind, rule.tranTable, rule.tranField); });

    const RecipeResult recipe = EvaluateRecipe(rule.keyStr, arguments, record);
    // Numbers are stored in upper case, so the prefix is looked for in upper
    // case too: a recipe with lower-case letters finds its earlier numbers.
    const QString prefix = recipe.prefix.toUpper();

    const QString &statement = SearchStatement(rule.tranTable, rule.tranField);
    database.trace(statement);

    query.prepareKept(statement);
    query.bindValue(u":low"_qs, GreatestNumberLow(prefix));
    query.bindValue(u":high"_qs, GreatestNumberHigh(prefix));
    QStringList greatest;
    while (query.next())
        greatest.append(query.value(0).toString());
    query.close();

    const qint64 sequence = NextSequenceNumber(greatest, prefix.size(), rule.tranTable, rule.tranField);
    return FormatDocumentNumber(prefix, sequence, recipe.width);
}

/*
 * Reads and writes cheque_def rows through SqlQuery. Every statement is built from
 * ChequeDef::ColumnNames or from a fixed column list, with values bound as named parameters. Rows
 * move as ChequeDef through toRecord and fromRecord, so a null text stays null in both directions.
 * Each update writes only the columns it lists through updateColumns, so all other columns keep
 * their stored values.
 */
#include "ChequeDefTable.h"

#include "platform/db/SqlQuery.h"

#include <stdexcept>

namespace {

QString selectAll()
{
    // The columns are named one by one in ColumnNames order, so fromRecord finds every name it
    // asks for.
    return u"select "_qs + ChequeDef::ColumnNames().join(u", "_qs) + u" from cheque_def"_qs;
}

std::optional<ChequeDef> readOne(SqlQuery &query)
{
    std::optional<ChequeDef> row;
    // Only the first row is read. A query with no rows gives an empty optional.
    if (query.next())
        row = ChequeDef::fromRecord(query.record());
    return row;
}

// Writes these columns of the row `id` from the record, and no other.
void updateColumns(SqlDatabase &database, int id, const QStringList &columns, const QVariantMap &record)
{
    // Each column is bound under a parameter of its own name, for example "width = :width".
    QStringList assignments;
    for (const QString &column : columns)
        assignments.append(column + u" = :"_qs + column);
    SqlQuery query(database);
    query.prepare(u"update cheque_def set "_qs + assignments.join(u", "_qs) + u" where id = :id"_qs);
    for (const QString &column : columns)
        query.bindValue(u':' + column, record.value(column));
    // The id is bound on its own for the where clause, so the row's id is never changed.
    query.bindValue(u":id"_qs, id);
    query.exec();
}

} // namespace

std::optional<ChequeDef> ChequeDefTable::ReadById(SqlDatabase &database, int id)
{
    SqlQuery query(database);
    query.prepare(selectAll() + u" where id = :id"_qs);
    query.bindValue(u":id"_qs, id);
    return readOne(query);
}

std::optional<ChequeDef> ChequeDefTable::ReadActiveForBank(SqlDatabase &database, int bankCode)
{
    SqlQuery query(database);
    // Among a bank's active layouts, the one with the lowest id is taken.
    query.prepare(selectAll() + u" where bank_code = :bank_code and active = 1 order by id limit 1"_qs);
    query.bindValue(u":bank_code"_qs, bankCode);
    return readOne(query);
}

int ChequeDefTable::NextId(SqlDatabase &database)
{
    SqlQuery query(database);
    // An empty table gives 1, and ids 3 and 7 give 8.
    query.prepare(u"select coalesce(max(id), 0) + 1 from cheque_def"_qs);
    query.next();
    return query.value(0).toInt();
}

void ChequeDefTable::Insert(SqlDatabase &database, const ChequeDef &row)
{
    // Every one of the 73 columns is written, including id, add_user, add_date, chg_user and
    // chg_date.
    const QStringList &columns = ChequeDef::ColumnNames();
    QStringList parameters;
    for (const QString &column : columns)
        parameters.append(u':' + column);
    SqlQuery query(database);
    query.prepare(u"insert into cheque_def ("_qs + columns.join(u", "_qs) + u") values ("_qs + parameters.join(u", "_qs)
                  + u')');
    const QVariantMap record = row.toRecord();
    for (const QString &column : columns)
        query.bindValue(u':' + column, record.value(column));
    query.exec();
}

void ChequeDefTable::UpdateDefinition(SqlDatabase &database, ChequeDef &row, const QString &user, const QString &today)
{
    // The change stamp is set on the caller's row as well, so it matches what is stored. Only
    // these six columns are written.
    row.chg_user = user;
    row.chg_date = today;
    static const QStringList columns = {u"descr"_qs,      u"width"_qs,    u"height"_qs,
                                        u"image_file"_qs, u"chg_user"_qs, u"chg_date"_qs};
    updateColumns(database, row.id, columns, row.toRecord());
}

void ChequeDefTable::UpdateLayout(SqlDatabase &database, const ChequeDef &row)
{
    // Covers the paper, all item geometry, fills and fonts, the date2 and visibility flags and the
    // end texts. It leaves active, bank_code, toman and the add and change stamps as stored.
    static const QStringList columns = [] {
        QStringList list = {u"descr"_qs,      u"width"_qs,      u"height"_qs,
                            u"image_file"_qs, u"paper_type"_qs, u"paper_orientation"_qs};
        for (const ChequeItemNames &names : ChequeItems()) {
            const QString prefix = names.prefix.toString();
            for (const char16_t *suffix : {u"_left", u"_top", u"_width", u"_height", u"_backcolor", u"_font"})
                list.append(prefix + QString::fromUtf16(suffix));
        }
        list += {u"date2_summary"_qs,   u"date2_roz"_qs,      u"date2_mah"_qs,      u"date2_sal"_qs,
                 u"perfraj_visible"_qs, u"ghalam_visible"_qs, u"havale_visible"_qs, u"vajh_end"_qs,
                 u"mablag_end"_qs,      u"mablag2_end"_qs,    u"perfraj_end"_qs};
        return list;
    }();
    updateColumns(database, row.id, columns, row.toRecord());
}

void ChequeDefTable::UpdateEndText(SqlDatabase &database, int id, ChequeItemKind kind, const QString &text)
{
    // Only these four items carry an end text. Any other kind throws std::invalid_argument before
    // any SQL runs.
    QString column;
    switch (kind) {
    case ChequeItemKind::Payee:
        column = u"vajh_end"_qs;
        break;
    case ChequeItemKind::AmountWords:
        column = u"mablag_end"_qs;
        break;
    case ChequeItemKind::AmountDigits:
        column = u"mablag2_end"_qs;
        break;
    case ChequeItemKind::PerforationAmount:
        column = u"perfraj_end"_qs;
        break;
    default:
        throw std::invalid_argument("this cheque item has no end text");
    }
    // A null text is stored as NULL, and an empty non-null text as an empty text.
    updateColumns(database, id, {column}, {{column, text.isNull() ? QVariant() : QVariant(text)}});
}

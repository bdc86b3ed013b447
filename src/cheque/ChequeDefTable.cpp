#include "ChequeDefTable.h"

#include "data/DataModule.h"
#include "platform/db/SqlQuery.h"

namespace {

QString selectAll()
{
    return u"select "_qs + ChequeDef::ColumnNames().join(u", "_qs) + u" from cheque_def"_qs;
}

std::optional<ChequeDef> readOne(SqlQuery &query)
{
    std::optional<ChequeDef> row;
    if (query.next())
        row = ChequeDef::fromRecord(query.record());
    query.close();
    return row;
}

} // namespace

std::optional<ChequeDef> ChequeDefTable::ReadById(int id)
{
    SqlQuery &query = DM->ScratchQuery2;
    query.prepare(selectAll() + u" where id = :id"_qs);
    query.bindValue(u":id"_qs, id);
    return readOne(query);
}

std::optional<ChequeDef> ChequeDefTable::ReadActiveForBank(int bankCode)
{
    SqlQuery query(DM->Connection());
    query.prepare(selectAll() + u" where bank_code = :bank_code and active = 1 order by id limit 1"_qs);
    query.bindValue(u":bank_code"_qs, bankCode);
    return readOne(query);
}

int ChequeDefTable::NextId()
{
    SqlQuery query(DM->Connection());
    query.prepare(u"select coalesce(max(id), 0) + 1 from cheque_def"_qs);
    query.next();
    return query.value(0).toInt();
}

void ChequeDefTable::Insert(const ChequeDef &row)
{
    const QStringList &columns = ChequeDef::ColumnNames();
    QStringList parameters;
    for (const QString &column : columns)
        parameters.append(u':' + column);
    SqlQuery query(DM->Connection());
    query.prepare(u"insert into cheque_def ("_qs + columns.join(u", "_qs) + u") values ("_qs
                  + parameters.join(u", "_qs) + u')');
    const QVariantMap record = row.toRecord();
    for (const QString &column : columns)
        query.bindValue(u':' + column, record.value(column));
    query.exec();
}

void ChequeDefTable::Update(const ChequeDef &row)
{
    static const QStringList fixed = {u"id"_qs, u"bank_code"_qs, u"active"_qs, u"toman"_qs};
    QStringList assignments;
    QStringList written;
    for (const QString &column : ChequeDef::ColumnNames()) {
        if (fixed.contains(column))
            continue;
        assignments.append(column + u" = :"_qs + column);
        written.append(column);
    }
    SqlQuery query(DM->Connection());
    query.prepare(u"update cheque_def set "_qs + assignments.join(u", "_qs) + u" where id = :id"_qs);
    const QVariantMap record = row.toRecord();
    for (const QString &column : written)
        query.bindValue(u':' + column, record.value(column));
    query.bindValue(u":id"_qs, row.id);
    query.exec();
}

#include "SchemaUpgrade.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

namespace {

const QString kStepParameter = u"schema_step"_qs;

} // namespace

const QList<SchemaStep> &SchemaSteps()
{
    static const QList<SchemaStep> steps{
        // Databases delivered before the register numbers were looked up by
        // their length lack the index that keeps that search short.
        {1, u"create index if not exists cheque_book_id_length on cheque_book (length(id), id);"_qs},
    };
    return steps;
}

int NewestSchemaStep()
{
    return SchemaSteps().isEmpty() ? 0 : SchemaSteps().constLast().number;
}

int SchemaStepOf(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select var_value from parameter where var_name = :name"_qs);
    query.bindValue(u":name"_qs, kStepParameter);
    return query.next() ? query.value(0).toString().toInt() : 0;
}

bool SchemaUpgradeNeeded(SqlDatabase &database)
{
    return SchemaStepOf(database) < NewestSchemaStep();
}

void UpgradeSchema(SqlDatabase &database)
{
    for (const SchemaStep &step : SchemaSteps()) {
        if (step.number <= SchemaStepOf(database))
            continue;
        SqlTransaction transaction(database);
        database.execute(step.statements);
        SqlQuery record(database);
        record.prepare(u"delete from parameter where var_name = :name"_qs);
        record.bindValue(u":name"_qs, kStepParameter);
        record.exec();
        record.prepare(u"insert into parameter (var_name, var_value) values (:name, :value)"_qs);
        record.bindValue(u":name"_qs, kStepParameter);
        record.bindValue(u":value"_qs, QString::number(step.number));
        record.exec();
        record.close();
        transaction.commit();
    }
}

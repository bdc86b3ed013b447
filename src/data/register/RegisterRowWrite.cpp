#include "RegisterRowWrite.h"

#include "platform/db/SqlQuery.h"

void WriteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &values,
                      const QVariantMap &original, bool inserting)
{
    QStringList fields;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (inserting ? !it.value().isNull() : it.value() != original.value(it.key()))
            fields.append(it.key());
    }
    if (!inserting && fields.isEmpty())
        return;
    SqlQuery query(database);
    QStringList names;
    QStringList places;
    for (const QString &field : std::as_const(fields)) {
        names.append(u'`' + field + u'`');
        places.append(u":v"_qs + QString::number(places.size()));
    }
    if (inserting) {
        query.prepare(u"insert into `"_qs + table + u"` ("_qs + names.join(u", "_qs) + u") values ("_qs
                      + places.join(u", "_qs) + u')');
    } else {
        QStringList sets;
        for (qsizetype i = 0; i < names.size(); ++i)
            sets.append(names[i] + u" = "_qs + places[i]);
        query.prepare(u"update `"_qs + table + u"` set "_qs + sets.join(u", "_qs) + u" where `"_qs + keyField
                      + u"` = :key"_qs);
        query.bindValue(u":key"_qs, original.value(keyField));
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
        query.bindValue(places[i], values.value(fields[i]));
    query.exec();
}

void SetKeepingNull(QVariantMap &values, const QString &field, const QVariant &value)
{
    if (value.isNull() && values.value(field).isNull())
        return;
    values.insert(field, value);
}

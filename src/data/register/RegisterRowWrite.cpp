/*
 * Writes and deletes register rows only while they still match what was read. An update or delete
 * puts each read column into its where clause with "is not distinct from", so a row that another
 * user changed meanwhile matches nothing. After the statement, database.changes() tells whether a
 * row was hit. Zero leads to refuseStaleEdit, which reads the row again by key and throws
 * StaleRowError saying either that the row is gone or who changed it. Table and column names go
 * into the statement text quoted; values go in as bound parameters.
 */
#include "RegisterRowWrite.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "texts/SolarHijri.h"

namespace {

QString quoted(const QString &name)
{
    // Double-quotes an identifier so that a table or column name can be placed in the statement
    // text.
    return u'"' + name + u'"';
}

enum class Write { Edit, Delete };

// Why an edit or a delete matched no row: another user deleted the row, or
// changed it since it was read (who and when, from its audit columns where it
// has them).
[[noreturn]] void refuseStaleEdit(SqlDatabase &database, const QString &table, const QString &keyField,
                                  const QVariant &key, bool audited, Write write = Write::Edit)
{
    SqlQuery query(database);
    // Without audit columns the select still returns three columns (1, null, null), so the reads
    // below work the same and simply find no name and no date.
    query.prepare(u"select "_qs + (audited ? u"chg_user, chg_date, add_user"_qs : u"1, null, null"_qs) + u" from "_qs
                  + quoted(table) + u" where "_qs + quoted(keyField) + u" = :key"_qs);
    query.bindValue(u":key"_qs, key);
    // No row under the key means it was deleted. The delete message and the edit message differ.
    if (!query.next()) {
        if (write == Write::Delete)
            throw StaleRowError(u"اين رديف را کاربر ديگري پيش از شما حذف کرده است."_qs);
        throw StaleRowError(u"اين رديف را کاربر ديگري پس از خوانده شدن آن حذف کرده است و چيزي نوشته نشد. "
                            u"براي ديدن فهرست درست، «انصراف» را بزنيد و با F5 آن را دوباره بخوانيد."_qs);
    }
    QString who = query.value(0).toString();
    // An empty chg_user falls back to the third column, add_user.
    if (who.isEmpty())
        who = query.value(2).toString();
    const QString when = query.value(1).toString();
    QString told = u"اين رديف را "_qs;
    told += who.isEmpty() ? u"کاربر ديگري"_qs : u"«"_qs + Isolated(who) + u"»"_qs;
    // The date is added only when it passes IsShamsiDate, so a null chg_date, or the unaudited
    // null, leaves it out.
    if (SolarHijri::IsShamsiDate(when))
        told += u" در "_qs + SolarHijri::SlashDate(when);
    if (write == Write::Delete)
        told += u" پس از خوانده شدن آن تغيير داده است و حذف نشد. فهرست دوباره خوانده شد؛ "
                u"رديف را ببينيد و اگر هنوز بايد حذف شود دوباره حذفش کنيد."_qs;
    else
        told += u" پس از خوانده شدن آن تغيير داده است و تغيير شما روي آن نوشته نشد. آنچه وارد کرده ايد سر جايش است؛ "
                u"«انصراف» را بزنيد، با F5 رديف را دوباره بخوانيد و تغيير خود را روي آن دوباره وارد کنيد."_qs;
    throw StaleRowError(told);
}

} // namespace

void WriteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &values,
                      const QVariantMap &original, bool inserting)
{
    QStringList fields;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Inserting takes every non-null value; editing takes every value that differs from
        // original. For example, values {name: A, code: 5} against original {name: B, code: 5}
        // gives fields [name].
        if (inserting ? !it.value().isNull() : it.value() != original.value(it.key()))
            fields.append(it.key());
    }
    // An edit with no changed column returns before any statement, so it cannot raise
    // StaleRowError.
    if (!inserting && fields.isEmpty())
        return;
    SqlQuery query(database);
    QStringList names;
    QStringList places;
    for (const QString &field : std::as_const(fields)) {
        names.append(quoted(field));
        // Placeholders are numbered by position (:v0, :v1, ...), so places[i] belongs to
        // fields[i].
        places.append(u":v"_qs + QString::number(places.size()));
    }
    if (inserting) {
        query.prepare(u"insert into "_qs + quoted(table) + u" ("_qs + names.join(u", "_qs) + u") values ("_qs
                      + places.join(u", "_qs) + u')');
    } else {
        QStringList sets;
        for (qsizetype i = 0; i < names.size(); ++i)
            sets.append(names[i] + u" = "_qs + places[i]);
        // The row is written only as it was read: a change another user
        // saved meanwhile is never overwritten.
        QStringList unchanged;
        QVariantList readValues;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The key is matched separately by :key. A column the read row lacks has nothing to
            // compare against and is left out.
            if (it.key() == keyField || !original.contains(it.key()))
                continue;
            // "is not distinct from" counts two nulls as equal, whereas "=" would never match a
            // column that was read as null.
            unchanged.append(quoted(it.key()) + u" is not distinct from :o"_qs + QString::number(readValues.size()));
            readValues.append(original.value(it.key()));
        }
        query.prepare(u"update "_qs + quoted(table) + u" set "_qs + sets.join(u", "_qs) + u" where "_qs
                      + quoted(keyField) + u" = :key"_qs
                      + (unchanged.isEmpty() ? QString() : u" and "_qs + unchanged.join(u" and "_qs)));
        // The key is bound from original, the value as read, so an edit that changes the key still
        // finds its row.
        query.bindValue(u":key"_qs, original.value(keyField));
        for (qsizetype i = 0; i < readValues.size(); ++i)
            query.bindValue(u":o"_qs + QString::number(i), readValues[i]);
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
        query.bindValue(places[i], values.value(fields[i]));
    query.exec();
    // Zero changed rows means the where clause found no row as it was read. Whether the table is
    // audited is judged by whether values carries chg_user.
    if (!inserting && database.changes() == 0)
        refuseStaleEdit(database, table, keyField, original.value(keyField), values.contains(u"chg_user"_qs));
}

void DeleteRegisterRow(SqlDatabase &database, const QString &table, const QString &keyField, const QVariantMap &read)
{
    // Every column of read is compared here, not only the changed ones, so any change since the
    // row was read blocks the delete.
    QStringList conditions{quoted(keyField) + u" = :key"_qs};
    QVariantList readValues;
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        if (it.key() == keyField)
            continue;
        conditions.append(quoted(it.key()) + u" is not distinct from :o"_qs + QString::number(readValues.size()));
        readValues.append(it.value());
    }
    SqlQuery query(database);
    query.prepare(u"delete from "_qs + quoted(table) + u" where "_qs + conditions.join(u" and "_qs));
    query.bindValue(u":key"_qs, read.value(keyField));
    for (qsizetype i = 0; i < readValues.size(); ++i)
        query.bindValue(u":o"_qs + QString::number(i), readValues[i]);
    query.exec();
    // The audited flag here comes from read rather than from a set of new values.
    if (database.changes() == 0)
        RefuseStaleDelete(database, table, keyField, read.value(keyField), read.contains(u"chg_user"_qs));
}

void RefuseStaleDelete(SqlDatabase &database, const QString &table, const QString &keyField, const QVariant &key,
                       bool audited)
{
    refuseStaleEdit(database, table, keyField, key, audited, Write::Delete);
}

void SetKeepingNull(QVariantMap &values, const QString &field, const QVariant &value)
{
    // If the field is absent or null in values and the new value is null, values is left as it is.
    // It then still compares equal to a null original in WriteRegisterRow. A non-null value, or a
    // null over a non-null one, is stored.
    if (value.isNull() && values.value(field).isNull())
        return;
    values.insert(field, value);
}

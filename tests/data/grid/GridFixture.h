#pragma once

// A fresh copy of the delivered database with banks and a thousand issued
// cheques whose payees, dates and amounts repeat and are sometimes missing,
// so that orders have ties and nulls to cross.

#include "TestDatabaseFolder.h"

#include "data/DataModule.h"
#include "data/grid/GridColumn.h"
#include "platform/db/SqlQuery.h"

#include <gtest/gtest.h>

class GridFixture : public ::testing::Test
{
protected:
    static constexpr int ChequeCount = 1000;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dm.OpenDatabase();
        dm.Connection().execute(u"insert into bank (bank_code, bank_name, active) values "
                                "(1, 'ملت', 1), (2, 'ملي', 0), (3, 'صادرات', 1), (7, 'تجارت', 1)"_qs);
        // Payee: null every 7th, else one of 13 names (row 613 alone is
        // 'زهره کاظمي'); cheque date: one of 30 days, null every 11th; amount:
        // i * 1000 Rials.
        dm.Connection().execute(
            u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
            "insert into cheque_book (id, chq_no, chq_date, amount, vajh, hamel, bank_id) "
            "select printf('%05d', i), 'A' || i, "
            "case when i % 11 = 0 then null else '140305' || printf('%02d', 1 + i % 30) end, "
            "i * 1000.0, "
            "case when i = 613 then 'زهره کاظمي' when i % 7 = 0 then null else 'پرداخت ' || (i % 13) end, "
            "i % 2, case when i % 3 = 0 then 3 else 1 end from n"_qs);
    }

    static GridSource chequeSource()
    {
        GridSource source;
        source.from = u"cheque_book c inner join bank b on b.bank_code = c.bank_id"_qs;
        source.keyField = u"id"_qs;
        source.keyExpression = u"c.id"_qs;
        source.keyOrder = Qt::DescendingOrder;
        source.columns = {
            GridColumn::text(u"id"_qs, u"شماره"_qs, 70).from(u"c.id"_qs),
            GridColumn::text(u"vajh"_qs, u"در وجه"_qs, 150),
            GridColumn::date(u"chq_date"_qs, u"تاريخ چک"_qs),
            GridColumn::money(u"amount"_qs, u"مبلغ"_qs),
            GridColumn::flag(u"hamel"_qs, u"در وجه حامل"_qs),
            GridColumn::text(u"bank_name"_qs, u"بانک"_qs).from(u"b.bank_name"_qs),
        };
        return source;
    }

    static GridSource bankSource()
    {
        GridSource source;
        source.from = u"bank"_qs;
        source.keyField = u"bank_code"_qs;
        source.columns = {
            GridColumn::text(u"bank_code"_qs, u"کد بانک"_qs, 60),
            GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 150),
            GridColumn::flag(u"active"_qs, u"فعال"_qs),
        };
        return source;
    }

    // Every key of cheque_book in the order of `orderBy`, read whole.
    QStringList keysInOrder(const QString &orderBy, const QString &where = {})
    {
        SqlQuery query(dm.Connection());
        query.prepare(u"select c.id from cheque_book c inner join bank b on b.bank_code = c.bank_id "_qs
                      + (where.isEmpty() ? QString() : u"where "_qs + where) + u" order by "_qs + orderBy);
        QStringList keys;
        while (query.next())
            keys.append(query.value(0).toString());
        return keys;
    }

    TestDatabaseFolder folder;
    DataModule dm;
};

/*
 * Checks the database delivered with the program, opened through DataModule from a temporary
 * program folder. The first test looks at the rows the program needs from its first start: an
 * admin password stored as the digest of admin_init_pass, a zero run counter, the rule for
 * cheque_book ids, the bank lookup popup, an organisation with a JPEG logo, and tips. It also
 * checks that the user tables start empty. The second test checks that text is stored as code page
 * 1256 bytes. scalar reads the first column of the first row of a query.
 */
#include "TempProgramFolder.h"

#include "data/DataModule.h"
#include "platform/db/Cp1256Codec.h"
#include "users/PasswordDigest.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class DeliveredDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dm.OpenDatabase();
    }

    // Returns an invalid QVariant when the query has no row, so a missing row fails the comparison
    // instead of reading past the end.
    QVariant scalar(const QString &sql)
    {
        SqlQuery query(dm.Connection());
        query.prepare(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    TempProgramFolder folder;
    DataModule dm;
};

TEST_F(DeliveredDatabaseTest, HoldsTheRowsTheProgramReliesOn)
{
    const QString initial = dm.GetParam(u"admin_init_pass"_qs);
    EXPECT_FALSE(initial.isEmpty());
    // The stored password is the digest of the delivered initial password, not the password
    // itself.
    EXPECT_EQ(scalar(u"select pass from users where userid = 'admin'"_qs).toString(), PasswordDigest(initial));
    EXPECT_EQ(dm.GetParam(u"run_num"_qs), u"0");

    SqlQuery rule(dm.Connection());
    rule.prepare(
        u"select auto, key_str, tran_table, tran_field from tran_setup where ref_name = 'cheque_book_id_pay'"_qs);
    // ASSERT stops the test here, so no values are read from a query that returned no row.
    ASSERT_TRUE(rule.next());
    EXPECT_EQ(rule.value(0).toString(), u"system");
    EXPECT_FALSE(rule.value(1).toString().isEmpty());
    EXPECT_EQ(rule.value(2).toString(), u"cheque_book");
    EXPECT_EQ(rule.value(3).toString(), u"id");

    // The lookup's query runs, and its default column is bank_code.
    SqlQuery popup(dm.Connection());
    popup.prepare(u"select popup_sql, default_column from popup where field_name = 'bank_code' and form_name = '*'"_qs);
    ASSERT_TRUE(popup.next());
    SqlQuery lookup(dm.Connection());
    lookup.prepare(popup.value(0).toString());
    // default_column counts from one while columnName counts from zero, hence the subtraction.
    // This also proves the popup's own SQL prepares.
    EXPECT_EQ(lookup.columnName(popup.value(1).toInt() - 1), u"bank_code");

    EXPECT_FALSE(scalar(u"select org_name from organization where org_id = 1"_qs).toString().isEmpty());
    QImage logo;
    // The logo bytes must decode as a JPEG image.
    EXPECT_TRUE(logo.loadFromData(scalar(u"select logo from organization where org_id = 1"_qs).toByteArray(), "JPEG"));
    EXPECT_FALSE(logo.isNull());

    EXPECT_GE(scalar(u"select count(*) from tip"_qs).toInt(), 15);
    // The tables the user fills must start empty.
    for (const char16_t *table : {u"bank", u"bank_acc", u"cheque_def", u"cheque_book"})
        EXPECT_EQ(scalar(u"select count(*) from "_qs + QString::fromUtf16(table)).toInt(), 0)
            << QString::fromUtf16(table).toStdString();
}

TEST_F(DeliveredDatabaseTest, StoresItsTextAsCodePage1256Bytes)
{
    SqlQuery tips(dm.Connection());
    // The blob cast gives the bytes as stored, while the plain column gives the decoded text.
    tips.prepare(u"select cast(tip as blob), tip from tip"_qs);
    while (tips.next()) {
        const QByteArray bytes = tips.value(0).toByteArray();
        // In code page 1256 every letter is one byte; UTF-8 would take two.
        EXPECT_EQ(bytes.size(), tips.value(1).toString().size());
        // Encoding the decoded text again must give back the stored bytes.
        EXPECT_EQ(Cp1256::encode(tips.value(1).toString()), bytes);
    }
    EXPECT_EQ(scalar(u"select cast(form_caption as blob) from popup"_qs).toByteArray(), Cp1256::encode(u"انتخاب بانک"));
}

} // namespace

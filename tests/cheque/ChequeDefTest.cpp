/*
 * Tests for cheque layout rows: the defaults of a new row and of its item layout, the checks that
 * refuse layouts which cannot be printed, the colour codes, and the `ChequeDefTable` functions
 * that write and read rows in the `cheque_def` table. The table tests use a `ChequeTestFolder`,
 * whose database starts with one bank added in `SetUp`. `ChequeTestFolder::newLayout` gives each
 * test a row to change. The tests that save from two copies of one row pin down which columns
 * `UpdateLayout` and `UpdateDefinition` each write, so that neither undoes the other.
 */
#include "ChequeTestFolder.h"

#include "cheque/ChequeColor.h"
#include "cheque/ChequeError.h"
#include "texts/Clock.h"
#include "texts/TextError.h"

#include <QScopeGuard>

#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace {

// `NewRow` fills the creation stamp from its two arguments and leaves the change stamp as a null
// string, not an empty one.
TEST(ChequeDef, NewRowValuesAndDefaultLayout)
{
    ChequeDef row = ChequeDef::NewRow(u"admin"_qs, u"14030512"_qs);
    EXPECT_EQ(row.image_file, u"خالي.jpg");
    EXPECT_TRUE(row.active);
    EXPECT_EQ(row.paper_type, u"A4");
    EXPECT_EQ(row.paper_orientation, u"l");
    EXPECT_FALSE(row.toman);
    EXPECT_EQ(row.vajh_end, u"***/");
    EXPECT_EQ(row.mablag_end, u"تمام/****");
    EXPECT_EQ(row.mablag2_end, u"***/");
    EXPECT_EQ(row.perfraj_end, u" RLS");
    EXPECT_FALSE(row.perfraj_visible);
    EXPECT_TRUE(row.havale_visible);
    EXPECT_FALSE(row.ghalam_visible);
    // `date2_summary`, `date2_roz`, `date2_mah` and `date2_sal` all start off.
    EXPECT_FALSE(row.date2_summary || row.date2_roz || row.date2_mah || row.date2_sal);
    EXPECT_EQ(row.add_user, u"admin");
    EXPECT_EQ(row.add_date, u"14030512");
    EXPECT_TRUE(row.chg_user.isNull());
    EXPECT_TRUE(row.chg_date.isNull());

    // Whatever the items held, the default layout replaces it.
    row.width = 175;
    // A box with odd values in every field, so the check below shows that `ApplyDefaultItemLayout`
    // overwrites place, size, colour and font alike.
    row.item(ChequeItemKind::Payee) = ChequeItem{1, 2, 3, 4, 5, u"x"_qs};
    row.ApplyDefaultItemLayout();
    // `AmountWords` and `Payee` take the cheque width less 20: 175 − 20 = 155. `AmountDigits` and
    // `Slashes` keep fixed widths of 60 and 10.
    EXPECT_EQ(row.item(ChequeItemKind::AmountWords).width, 155);
    EXPECT_EQ(row.item(ChequeItemKind::Payee).width, 155);
    EXPECT_EQ(row.item(ChequeItemKind::Payee),
              (ChequeItem{10, 23, 155, 5, ChequeColor::kNoColor, u"Tahoma,8,y,R,536870911"_qs}));
    EXPECT_EQ(row.item(ChequeItemKind::AmountDigits),
              (ChequeItem{10, 29, 60, 5, 5987163, u"Tahoma,8,y,L,16777215"_qs}));
    EXPECT_EQ(row.item(ChequeItemKind::Slashes), (ChequeItem{10, 41, 10, 4, 2434341, u"Tahoma,8,y,R,0"_qs}));
    // The eight items stack down the left edge at 10, six apart from a top of 5: `Date` 5, `Date2`
    // 11, `AmountWords` 17, `Payee` 23, `AmountDigits` 29, `PerforationAmount` 35, `Slashes` 41,
    // `NoErasureSentence` 47.
    double top = 5;
    for (ChequeItemKind kind : {ChequeItemKind::Date, ChequeItemKind::Date2, ChequeItemKind::AmountWords,
                                ChequeItemKind::Payee, ChequeItemKind::AmountDigits, ChequeItemKind::PerforationAmount,
                                ChequeItemKind::Slashes, ChequeItemKind::NoErasureSentence}) {
        EXPECT_EQ(row.item(kind).top, top);
        EXPECT_EQ(row.item(kind).left, 10);
        top += 6;
    }

    // The width is read as a whole number first.
    row.width = 180.4;
    // 180.4 is read as 180, so the wide items get 180 − 20 = 160 rather than 160.4.
    row.ApplyDefaultItemLayout();
    EXPECT_EQ(row.item(ChequeItemKind::Payee).width, 160);
}

// Layouts that cannot be printed are refused, with the item, its column and
// the value in the message; layouts that print, odd as they may be, pass.
TEST(ChequeDef, ValidateLayoutRefusesWhatCannotBePrinted)
{
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static constexpr double inf = std::numeric_limits<double>::infinity();
    // Each case changes a fresh default layout. It then expects either no error, or a
    // `ChequeLayoutError` whose message holds every listed part: the item's name, its column name
    // and the value as printed.
    struct Case
    {
        const char *what;
        std::function<void(ChequeDef &)> change;
        QStringList mentions; // empty: the layout is fine
    };
    // The passing cases show what is not checked: items placed off the cheque, an empty font text,
    // and a font of size 200. Size 200 is the largest allowed, and the size-0 message names it as
    // the bound.
    const Case cases[] = {
        {"default layout", [](ChequeDef &) {}, {}},
        {"custom paper", [](ChequeDef &l) { l.paper_type = u"Custom"_qs; }, {}},
        {"box outside the cheque",
         [](ChequeDef &l) { l.item(ChequeItemKind::Payee).left = -20, l.item(ChequeItemKind::Payee).top = 200; },
         {}},
        {"no font text", [](ChequeDef &l) { l.item(ChequeItemKind::NoErasureSentence).font.clear(); }, {}},
        {"largest font", [](ChequeDef &l) { l.item(ChequeItemKind::Date).font = u"Tahoma,200,y,R,0"_qs; }, {}},
        {"custom paper of zero width",
         [](ChequeDef &l) { l.paper_type = u"Custom"_qs, l.width = 0; },
         {u"طول چک"_qs, u"width"_qs, u"0 ميليمتر"_qs}},
        {"negative height", [](ChequeDef &l) { l.height = -80; }, {u"عرض چک"_qs, u"height"_qs, u"-80"_qs}},
        {"height not a number", [](ChequeDef &l) { l.height = nan; }, {u"height"_qs, u"nan"_qs}},
        {"cheque of ten metres", [](ChequeDef &l) { l.width = 10000; }, {u"width"_qs, u"10000"_qs, u"3000"_qs}},
        {"item of zero width",
         [](ChequeDef &l) { l.item(ChequeItemKind::AmountDigits).width = 0; },
         {u"مبلغ به عدد"_qs, u"mablag2_width"_qs, u"0 ميليمتر"_qs}},
        {"item of negative height",
         [](ChequeDef &l) { l.item(ChequeItemKind::Slashes).height = -4; },
         {u"حواله کرد"_qs, u"havale_height"_qs, u"-4"_qs}},
        {"item of infinite width",
         [](ChequeDef &l) { l.item(ChequeItemKind::AmountWords).width = inf; },
         {u"مبلغ به حروف"_qs, u"mablag_width"_qs, u"inf"_qs}},
        {"item place not a number",
         [](ChequeDef &l) { l.item(ChequeItemKind::Date2).left = nan; },
         {u"تاريخ به حروف"_qs, u"date2_left"_qs, u"nan"_qs}},
        {"item far away",
         [](ChequeDef &l) { l.item(ChequeItemKind::PerforationAmount).top = 1e7; },
         {u"پرفراژ"_qs, u"perfraj_top"_qs, u"1e+07"_qs}},
        {"font size 0",
         [](ChequeDef &l) { l.item(ChequeItemKind::Payee).font = u"Tahoma,0,y,R,0"_qs; },
         {u"در وجه"_qs, u"vajh_font"_qs, u"0"_qs, u"200"_qs}},
        {"font size beyond reason",
         [](ChequeDef &l) { l.item(ChequeItemKind::NoErasureSentence).font = u"Tahoma,5000,y,R,0"_qs; },
         {u"فاقد قلم خوردگي"_qs, u"ghalam_font"_qs, u"5000"_qs}},
        {"negative font size",
         [](ChequeDef &l) { l.item(ChequeItemKind::Date).font = u"Tahoma,-8,y,R,0"_qs; },
         {u"تاريخ به عدد"_qs, u"date_font"_qs, u"-8"_qs}},
    };
    // `SCOPED_TRACE` tags every failure in the loop with the case name. An exception other than
    // `ChequeLayoutError` escapes the `try` and fails the whole test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Id 1, bank 11 and a cheque of 175 by 80 make a valid layout before the case's change.
        ChequeDef layout = ChequeTestFolder::newLayout(1, 11, 175, 80);
        c.change(layout);
        try {
            ValidateLayout(layout);
            EXPECT_TRUE(c.mentions.isEmpty()) << "the layout was not refused";
        } catch (const ChequeLayoutError &error) {
            EXPECT_FALSE(c.mentions.isEmpty()) << error.message().toStdString();
            for (const QString &part : c.mentions)
                EXPECT_TRUE(error.message().contains(part))
                    << part.toStdString() << " in " << error.message().toStdString();
        }
    }
    // A font text that does not read fails as the font parser fails.
    ChequeDef layout = ChequeTestFolder::newLayout(1, 11, 175, 80);
    // A size that is not a number fails in the font parser before any range check, so the error is
    // the parser's `InvalidNumberError`, not a `ChequeLayoutError`.
    layout.item(ChequeItemKind::Payee).font = u"Tahoma,big,y,R,0"_qs;
    EXPECT_THROW(ValidateLayout(layout), InvalidNumberError);
}

TEST(ChequeDef, ColourCodesHaveRedInTheLowestByte)
{
    // A colour code holds red in bits 0–7, green in 8–15 and blue in 16–23. For example, 0x123456
    // gives red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(ChequeColor::toQColor(255), QColor(255, 0, 0));
    // 5987163 is 0x5B5B5B, the same byte in all three places, so it gives grey 91, 91, 91.
    EXPECT_EQ(ChequeColor::toQColor(5987163), QColor(91, 91, 91));
    EXPECT_EQ(ChequeColor::toQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ChequeColor::toQColor(16777215), QColor(Qt::white));
    // `kNoColor` and other codes outside the colour range give an invalid `QColor`. An invalid
    // `QColor` maps back to `kNoColor`.
    EXPECT_FALSE(ChequeColor::toQColor(ChequeColor::kNoColor).isValid());
    EXPECT_FALSE(ChequeColor::toQColor(-16777201).isValid());
    EXPECT_EQ(ChequeColor::fromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    EXPECT_EQ(ChequeColor::fromQColor(QColor()), ChequeColor::kNoColor);
    // A text of no colour prints black; a fill of no colour is no fill.
    EXPECT_EQ(ChequeColor::textColor(ChequeColor::kNoColor), QColor(Qt::black));
    EXPECT_EQ(ChequeColor::textColor(16777215), QColor(Qt::white));
}

// Fixture over a `ChequeTestFolder` database. It adds bank 11, which every row inserted here
// refers to.
class ChequeDefTableTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.addBank(11, u"ملي"_qs); }

    // Reads the stored column directly, to tell a SQL null from an empty or default value that
    // `ReadById` would hide. It returns false when no row has the id.
    bool isNull(int id, const QString &column)
    {
        SqlQuery query(folder.database());
        query.prepare(u"select "_qs + column + u" is null from cheque_def where id = :id"_qs);
        query.bindValue(u":id"_qs, id);
        return query.next() && query.value(0).toInt() == 1;
    }

    ChequeTestFolder folder;
};

TEST_F(ChequeDefTableTest, WritesAndReadsEveryColumn)
{
    // On an empty table `NextId` is 1. After a row with id 7 it is 8, one past the highest id, not
    // a count of rows.
    EXPECT_EQ(ChequeDefTable::NextId(folder.database()), 1);
    ChequeDef row = ChequeTestFolder::newLayout(7, 11, 175, 80);
    // A row read back must equal the row written in every field, with odd values and a non-default
    // flag and end text included.
    row.item(ChequeItemKind::PerforationAmount).left = -3.5; // nothing keeps an item on the cheque
    row.date2_roz = true;
    row.vajh_end = u"-- پايان"_qs;
    ChequeDefTable::Insert(folder.database(), row);
    EXPECT_EQ(ChequeDefTable::NextId(folder.database()), 8);

    const std::optional<ChequeDef> read = ChequeDefTable::ReadById(folder.database(), 7);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, row);
    // `Insert` stores a row whose change stamp is null as SQL null in both stamp columns.
    EXPECT_TRUE(isNull(7, u"chg_user"_qs));
    EXPECT_TRUE(isNull(7, u"chg_date"_qs));
    // A missing id gives an empty optional, not an error.
    EXPECT_FALSE(ChequeDefTable::ReadById(folder.database(), 8));
}

// The cheque-definition window and the designer each hold a copy of the row
// and each writes only its own columns: a stale copy never undoes what the
// other saved, and the designer's saves leave the change stamp alone.
TEST_F(ChequeDefTableTest, EachWindowWritesOnlyItsOwnColumns)
{
    ChequeDefTable::Insert(folder.database(), ChequeTestFolder::newLayout(7, 11, 175, 80));
    // Two separate copies of the same stored row, as the two windows would hold them.
    ChequeDef definitions = *ChequeDefTable::ReadById(folder.database(), 7);
    ChequeDef designer = *ChequeDefTable::ReadById(folder.database(), 7);

    designer.item(ChequeItemKind::AmountWords) =
        ChequeItem{12, 18, 150, 6, ChequeColor::kNoColor, u"B Nazanin,12,y,L,0"_qs};
    designer.item(ChequeItemKind::Slashes).backcolor = 255;
    designer.paper_type = u"Custom"_qs;
    designer.paper_orientation = u"p"_qs;
    designer.date2_sal = designer.ghalam_visible = true;
    designer.havale_visible = false;
    designer.vajh_end = u"-- پايان"_qs;
    // Never written after creation, whatever a copy holds.
    designer.active = false;
    designer.toman = true;
    designer.bank_code = 12;
    designer.add_user = u"other"_qs;
    designer.chg_user = u"other"_qs;
    designer.chg_date = u"13990101"_qs;
    // `UpdateLayout` stores the item boxes, paper, flags, end texts and `descr`. It leaves
    // `active`, `toman`, `bank_code`, `add_user` and both change-stamp columns as stored.
    ChequeDefTable::UpdateLayout(folder.database(), designer);

    // The definitions window's copy still has the old layout.
    definitions.descr = u"چک صادرات"_qs;
    definitions.width = 180;
    definitions.height = 85;
    definitions.image_file = u"saderat.jpg"_qs;
    definitions.active = false;
    definitions.bank_code = 12;
    // `UpdateDefinition` stores only `descr`, `width`, `height` and `image_file`, plus the given
    // change stamp, which it also copies into the row passed in. The designer's layout survives
    // even though this copy still holds the old one.
    ChequeDefTable::UpdateDefinition(folder.database(), definitions, u"sara"_qs, u"14030601"_qs);
    EXPECT_EQ(definitions.chg_user, u"sara");
    EXPECT_EQ(definitions.chg_date, u"14030601");

    ChequeDef expected = designer;
    expected.descr = definitions.descr;
    expected.width = 180;
    expected.height = 85;
    expected.image_file = u"saderat.jpg"_qs;
    // `active`, `toman`, `bank_code` and `add_user` keep their inserted values through both kinds
    // of save.
    expected.active = true;
    expected.toman = false;
    expected.bank_code = 11;
    expected.add_user = u"admin"_qs;
    expected.chg_user = u"sara"_qs;
    expected.chg_date = u"14030601"_qs;
    EXPECT_EQ(ChequeDefTable::ReadById(folder.database(), 7), expected);

    // The designer saves again from a copy whose stamp is not the stored one.
    ChequeDef again = expected;
    // A layout change and a new description, saved from a copy whose change stamp is null.
    again.item(ChequeItemKind::Date).top = 9;
    again.descr = u"چک صادرات جديد"_qs;
    again.chg_user = QString();
    again.chg_date = QString();
    // The stored stamp from `UpdateDefinition` stays, although this copy holds nulls.
    ChequeDefTable::UpdateLayout(folder.database(), again);
    expected.item(ChequeItemKind::Date).top = 9;
    expected.descr = again.descr;
    EXPECT_EQ(ChequeDefTable::ReadById(folder.database(), 7), expected);
}

// The designer writes an end text as it is typed: that column and no other.
TEST_F(ChequeDefTableTest, EndTextsAreWrittenOneColumnAtATime)
{
    // `UpdateEndText` is checked against a full read after each call, so a write to any other
    // column would show.
    ChequeDefTable::Insert(folder.database(), ChequeTestFolder::newLayout(7, 11, 175, 80));
    ChequeDef expected = *ChequeDefTable::ReadById(folder.database(), 7);
    // Each item kind that has an end text, paired with the row member that holds it.
    const std::pair<ChequeItemKind, QString ChequeDef::*> cases[] = {
        {ChequeItemKind::Payee, &ChequeDef::vajh_end},
        {ChequeItemKind::AmountWords, &ChequeDef::mablag_end},
        {ChequeItemKind::AmountDigits, &ChequeDef::mablag2_end},
        {ChequeItemKind::PerforationAmount, &ChequeDef::perfraj_end},
    };
    for (const auto &[kind, member] : cases) {
        // The text differs for each kind, so a write into the wrong column is caught.
        const QString text = u"پايان "_qs + ChequeItemNamesOf(kind).prefix.toString();
        ChequeDefTable::UpdateEndText(folder.database(), 7, kind, text);
        expected.*member = text;
        EXPECT_EQ(ChequeDefTable::ReadById(folder.database(), 7), expected) << text.toStdString();
    }
    // `Date` has no end text. The call throws `std::invalid_argument` and the row stays as it was.
    EXPECT_THROW(ChequeDefTable::UpdateEndText(folder.database(), 7, ChequeItemKind::Date, u"x"_qs),
                 std::invalid_argument);
    EXPECT_EQ(ChequeDefTable::ReadById(folder.database(), 7), expected);
}

// Bank 12 has only an inactive layout. Bank 13 has no layout and is not even in the bank table.
TEST_F(ChequeDefTableTest, FindsTheActiveLayoutOfABank)
{
    folder.addBank(12, u"صادرات"_qs);
    ChequeDef active = ChequeTestFolder::newLayout(1, 11, 175, 80);
    ChequeDef inactive = ChequeTestFolder::newLayout(2, 12, 160, 75);
    inactive.active = false;
    ChequeDefTable::Insert(folder.database(), active);
    ChequeDefTable::Insert(folder.database(), inactive);

    // The one active row of bank 11 comes back whole.
    EXPECT_EQ(ChequeDefTable::ReadActiveForBank(folder.database(), 11), active);
    EXPECT_FALSE(ChequeDefTable::ReadActiveForBank(folder.database(), 12));
    EXPECT_FALSE(ChequeDefTable::ReadActiveForBank(folder.database(), 13));
}

// A row inserted with only the required columns, the rest left SQL null.
TEST_F(ChequeDefTableTest, NullColumnsReadAsNothingAndStayNull)
{
    SqlQuery query(folder.database());
    query.prepare(u"insert into cheque_def (id, bank_code, descr, width, height) values (3, 11, 'x', 175, 80)"_qs);
    query.exec();

    const std::optional<ChequeDef> read = ChequeDefTable::ReadById(folder.database(), 3);
    ASSERT_TRUE(read);
    // Null item columns read as a default `ChequeItem`: its colour is `kNoColor` and its font is
    // empty.
    EXPECT_EQ(read->item(ChequeItemKind::Payee), ChequeItem{});
    EXPECT_EQ(read->item(ChequeItemKind::Payee).backcolor, ChequeColor::kNoColor);
    EXPECT_TRUE(read->item(ChequeItemKind::Payee).font.isEmpty());
    // Null `image_file` and `mablag_end` read as the same defaults that `NewRow` gives.
    EXPECT_EQ(read->image_file, u"خالي.jpg");
    EXPECT_EQ(read->mablag_end, u"تمام/****");

    // Saving the read row back writes an empty font as null. `add_user` is not among
    // `UpdateLayout`'s columns, so it stays null.
    ChequeDefTable::UpdateLayout(folder.database(), *read);
    EXPECT_TRUE(isNull(3, u"vajh_font"_qs));
    EXPECT_TRUE(isNull(3, u"add_user"_qs));
}

} // namespace

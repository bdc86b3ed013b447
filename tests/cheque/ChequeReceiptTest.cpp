// The receipt page: the texts it fills in from one issued cheque, the boxes
// of its template, and its preview.

#include "ChequeTestFolder.h"

#include "cheque/ChequeReceipt.h"
#include "ui/cheque/ReceiptPreview.h"

#include "data/DataModule.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportUnits.h"
#include "texts/Clock.h"
#include "texts/TextError.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The boxes of the first prepared sheet by name.
QHash<QString, ReportItem> preparedItems(const ReportEngine &engine)
{
    // Keys are the report item names. An engine with no prepared page gives an empty hash, so
    // every lookup then falls back to its default.
    QHash<QString, ReportItem> items;
    if (engine.pageCount() == 0)
        return items;
    for (const ReportItem &item : engine.preparedPages().first().items)
        items.insert(reportItemName(item), item);
    return items;
}

// Only text boxes are kept, name to text. A key missing here means the box is either absent or not
// a text box.
QHash<QString, QString> preparedTexts(const ReportEngine &engine)
{
    QHash<QString, QString> texts;
    const QHash<QString, ReportItem> items = preparedItems(engine);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (const auto *box = std::get_if<ReportTextBox>(&it.value()))
            texts.insert(it.key(), box->text());
    }
    return texts;
}

class ChequeReceiptTest : public ::testing::Test
{
protected:
    // Each test gets a fixed today so the printed date is known in advance. The organisation is
    // given a name that the receipt is expected not to print.
    void SetUp() override
    {
        registerFontSubstitutions();
        Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
        setOrganisationName(u"شرکت پخش البرز"_qs);
    }
    // A null QDate undoes the fixed today set in SetUp.
    void TearDown() override { Clock::setFixedToday(QDate()); }

    void setOrganisationName(const QString &name)
    {
        SqlQuery query(folder.database());
        query.prepare(u"update organization set org_name = :name where org_id = 1"_qs);
        query.bindValue(u":name"_qs, name);
        query.exec();
    }

    // Inserts one cheque_book row. The cheque number is "7" followed by the id, so id "1" gives
    // "71", and the transaction date is fixed. with_date is 1 only when the date's string is
    // non-empty, so a null QVariant gives an undated cheque.
    void addCheque(const QString &id, int bankId, double amount, const QVariant &chqDate, const QString &payee,
                   bool bearer = false)
    {
        SqlQuery query(folder.database());
        query.prepare(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, with_date, amount, vajh, "
                      u"hamel, bank_id) values (:id, 'الف', :no, '14030501', :date, :dated, :amount, :vajh, :hamel, "
                      u":bank)"_qs);
        query.bindValue(u":id"_qs, id);
        query.bindValue(u":no"_qs, u"7"_qs + id);
        query.bindValue(u":date"_qs, chqDate);
        query.bindValue(u":dated"_qs, chqDate.toString().isEmpty() ? 0 : 1);
        query.bindValue(u":amount"_qs, amount);
        query.bindValue(u":vajh"_qs, payee);
        query.bindValue(u":hamel"_qs, bearer ? 1 : 0);
        query.bindValue(u":bank"_qs, bankId);
        query.exec();
    }

    ChequeTestFolder folder;
};

// Every text of the page for a dated cheque, an undated one, a negative
// amount (which the register never stores, but the page must not print its
// sign) and a bearer cheque, whose payee is "حامل" as the register stores it.
TEST_F(ChequeReceiptTest, FillsThePageFromTheCheque)
{
    // Each case names itself for SCOPED_TRACE, gives the row handed to PrepareChequeReceipt, and
    // lists the expected texts of only the boxes that vary.
    struct Case
    {
        const char *what;
        ChequeReceiptRow row;
        QHash<QString, QString> texts; // the boxes that differ from case to case
    };
    // For the undated case the date box shows only the two slashes, as ReceiptChequeDate makes
    // them from an empty date. The negative case expects the digits and words of 2500 with no
    // sign.
    const Case cases[] = {
        {"dated",
         {u"12"_qs, 1500000, u"علي رضايي"_qs, u"345678"_qs, u"14030520"_qs, u"ملي"_qs},
         {{u"Memo12"_qs, u"تاريخ چک : 1403/05/20"_qs},
          {u"Memo3"_qs, u"شماره سريال چک : 345678"_qs},
          {u"Memo4"_qs, u"مبلغ به عدد ( ريال ) :  1,500,000"_qs},
          {u"Memo5"_qs, u"مبلغ به حروف (ريال ) : يك ميليون وپانصدهزار"_qs},
          {u"Memo2"_qs, u"عهده ملي"_qs},
          {u"Memo11"_qs, u"علي رضايي"_qs}}},
        {"undated",
         {u"13"_qs, 1001, u"علي رضايي"_qs, u"345679"_qs, QString(), u"ملت"_qs},
         {{u"Memo12"_qs, u"تاريخ چک : //"_qs},
          {u"Memo4"_qs, u"مبلغ به عدد ( ريال ) :  1,001"_qs},
          {u"Memo5"_qs, u"مبلغ به حروف (ريال ) : يك هزارويك "_qs},
          {u"Memo2"_qs, u"عهده ملت"_qs}}},
        {"negative amount",
         {u"14"_qs, -2500, u"علي رضايي"_qs, u"1"_qs, u"14030520"_qs, u"ملي"_qs},
         {{u"Memo4"_qs, u"مبلغ به عدد ( ريال ) :  2,500"_qs},
          {u"Memo5"_qs, u"مبلغ به حروف (ريال ) : دو هزاروپانصد"_qs}}},
        {"bearer", {u"15"_qs, 10, u"حامل"_qs, u"2"_qs, u"14030520"_qs, u"ملي"_qs}, {{u"Memo11"_qs, u"حامل"_qs}}},
    };
    // The same on every receipt: the fixed texts, today's date, and no
    // organisation name although the organisation has one.
    const QHash<QString, QString> fixed = {
        {u"OrgName"_qs, QString()},
        {u"Memo15"_qs, u"مجوز پرداخت"_qs},
        {u"Memo1"_qs, u"تاريخ : 1403/05/12"_qs},
        {u"Memo14"_qs, QString()},
        {u"Memo6"_qs, u"در وجه : "_qs},
        {u"Memo9"_qs, u"پرداخت نماييد."_qs},
        {u"Memo10"_qs, u"مدير عامل"_qs},
        {u"Memo8"_qs, u"مدير امور مالي"_qs},
        {u"Memo13"_qs, u"مسئول صدور چک"_qs},
        {u"Memo7"_qs, QString()},
        {u"Memo16"_qs, u"چک فوق توسط اينجانب :"_qs},
        {u"Memo17"_qs, QString()},
        {u"Memo18"_qs, u"دريافت گرديد."_qs},
        {u"Memo19"_qs, u"مهر و امضاء دريافت کننده"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportEngine engine;
        // The engine already holds an org_name value. Since OrgName must come out empty, the
        // receipt has to overwrite that value rather than print it.
        engine.setValue(u"org_name"_qs, u"left over from another report"_qs);
        PrepareChequeReceipt(engine, folder.reportsFolder(), c.row);
        // ASSERT returns from the whole test, so a case without exactly one page also skips the
        // remaining cases.
        ASSERT_EQ(engine.pageCount(), 1);
        const QHash<QString, QString> texts = preparedTexts(engine);
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            EXPECT_EQ(texts.value(it.key(), u"(missing)"_qs), it.value()) << it.key().toStdString();
        for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it)
            EXPECT_EQ(texts.value(it.key(), u"(missing)"_qs), it.value()) << it.key().toStdString();
        const QHash<QString, ReportItem> items = preparedItems(engine);
        ASSERT_TRUE(items.contains(u"Picture1"_qs));
        const auto *picture = std::get_if<ReportPictureBox>(&*items.constFind(u"Picture1"_qs));
        ASSERT_NE(picture, nullptr);
        // The picture box must be on the page but hold no image.
        EXPECT_TRUE(picture->image().isNull());
    }
}

// The cheque date is cut by its characters, as stored, without reading it.
TEST(ReceiptChequeDate, PutsSlashesBetweenTheCharacters)
{
    // The date is cut after four characters and after six: "140305" gives "1403/05/" with an empty
    // day, and an empty date gives only the two slashes.
    const std::pair<QString, QString> cases[] = {
        {u"14030520"_qs, u"1403/05/20"_qs}, {QString(), u"//"_qs}, {u"140305"_qs, u"1403/05/"_qs}};
    for (const auto &[date, expected] : cases)
        EXPECT_EQ(ReceiptChequeDate(date), expected) << date.toStdString();
}

// The row comes from the database with its bank's name; an undated cheque
// (a null date) and a cheque that is not there.
TEST_F(ChequeReceiptTest, ReadsTheChequeWithItsBank)
{
    // Two banks: a dated cheque at bank 11, and an undated bearer cheque at bank 12.
    folder.addBank(11, u"ملي"_qs);
    folder.addBank(12, u"صادرات"_qs);
    addCheque(u"1"_qs, 11, 1500000, u"14030520"_qs, u"علي رضايي"_qs);
    addCheque(u"2"_qs, 12, 2500, QVariant(), u"حامل"_qs, true);

    const std::optional<ChequeReceiptRow> dated = ReadChequeReceiptRow(folder.database(), u"1"_qs);
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->id, u"1");
    EXPECT_EQ(dated->amount, 1500000);
    EXPECT_EQ(dated->descr, u"علي رضايي");
    // addCheque stored "7" plus the id, so id 1 reads back as "71".
    EXPECT_EQ(dated->chq_no, u"71");
    EXPECT_EQ(dated->chq_date, u"14030520");
    EXPECT_EQ(dated->bank_name, u"ملي");

    ReportEngine engine;
    // This overload reads the row by id itself, then fills the page just as the row overload does.
    PrepareChequeReceipt(engine, folder.database(), folder.reportsFolder(), u"2"_qs);
    const QHash<QString, QString> texts = preparedTexts(engine);
    // The date was stored as null, so the date box shows only the slashes.
    EXPECT_EQ(texts.value(u"Memo12"_qs), u"تاريخ چک : //");
    EXPECT_EQ(texts.value(u"Memo2"_qs), u"عهده صادرات");
    EXPECT_EQ(texts.value(u"Memo11"_qs), u"حامل");
    EXPECT_EQ(texts.value(u"Memo3"_qs), u"شماره سريال چک : 72");

    // A cheque not yet written: the page without its band.
    EXPECT_FALSE(ReadChequeReceiptRow(folder.database(), u"3"_qs));
    // With no row the receipt still prepares one page, but its data band adds no boxes to it.
    PrepareChequeReceipt(engine, folder.database(), folder.reportsFolder(), u"3"_qs);
    ASSERT_EQ(engine.pageCount(), 1);
    EXPECT_TRUE(engine.preparedPages().first().items.empty());
}

// An amount without words, a missing template and one without its data band
// stop the receipt before anything is prepared.
TEST_F(ChequeReceiptTest, FailuresStopBeforeAnythingIsPrepared)
{
    // One engine serves all the failures, and after each one the test checks that nothing was
    // prepared.
    ReportEngine engine;
    // A fraction reaches a receipt only from the database: it is told as the
    // row is read, with the cheque, never rounded.
    folder.addBank(11, u"ملي"_qs);
    // 12.5 goes into the database through addCheque's double parameter, so the fraction is stored
    // as it is.
    addCheque(u"1"_qs, 11, 12.5, u"14030520"_qs, u"علي"_qs);
    EXPECT_THROW(PrepareChequeReceipt(engine, folder.database(), folder.reportsFolder(), u"1"_qs), StoredAmountError);
    EXPECT_FALSE(engine.isPrepared());
    const ChequeReceiptRow row{u"1"_qs, 10, u"علي"_qs, u"1"_qs, u"14030520"_qs, u"ملي"_qs};
    ChequeReceiptRow huge = row;
    // kMaxRials + 1 is the first amount out of range, and the overload that takes a row refuses
    // it.
    huge.amount = kMaxRials + 1;
    EXPECT_THROW(PrepareChequeReceipt(engine, folder.reportsFolder(), huge), InvalidNumberError);
    EXPECT_FALSE(engine.isPrepared());

    const QString path = ChequeReceiptTemplatePath(folder.reportsFolder());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    // Renaming the data band leaves the copied template without MasterData1, which
    // PrepareChequeReceipt reports as a ReportError.
    xml.replace("name=\"MasterData1\"", "name=\"Rows\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    ChequeReceiptRow whole = row;
    whole.amount = 10;
    EXPECT_THROW(PrepareChequeReceipt(engine, folder.reportsFolder(), whole), ReportError);
    EXPECT_FALSE(engine.isPrepared());
    // Then the template file itself is removed. The reports folder is a temporary copy, so the
    // delivered file stays as it is.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_THROW(PrepareChequeReceipt(engine, folder.reportsFolder(), whole), ReportError);
}

// The delivered template: A4 portrait with its margins, one data band, and
// every box where the page puts it, in its font, alignment, frame and
// direction.
TEST_F(ChequeReceiptTest, TheTemplateHoldsTheBoxesOfThePage)
{
    // The template is loaded straight from the test folder's copy without being prepared, so the
    // test sees its boxes as stored.
    ReportEngine engine;
    engine.loadFromFile(ChequeReceiptTemplatePath(folder.reportsFolder()));
    const ReportPage &page = engine.page(u"Page1"_qs);
    EXPECT_EQ(page.paperKind(), ReportPaperKind::A4);
    EXPECT_EQ(page.orientation(), ReportOrientation::Portrait);
    EXPECT_DOUBLE_EQ(page.leftMargin(), 10);
    EXPECT_DOUBLE_EQ(page.rightMargin(), 13);
    EXPECT_DOUBLE_EQ(page.topMargin(), 10);
    EXPECT_DOUBLE_EQ(page.bottomMargin(), 10);
    const ReportBand &band = engine.band(u"MasterData1"_qs);
    EXPECT_EQ(band.kind(), ReportBandKind::MasterData);
    // Geometry is kept in report units. Dividing by kUnitsPerMm compares it in millimetres, within
    // 0.01 mm.
    EXPECT_NEAR(band.height() / ReportUnits::kUnitsPerMm, 128.5, 0.01);

    using H = ReportHAlign;
    using V = ReportVAlign;
    constexpr int kAll = ReportFrame::AllSides;
    struct Box
    {
        const char *name;
        double left, top, width, height;
        const char *font;
        int points;
        H h;
        V v;
        int frame;
        bool rightToLeft;
    };
    // Each row gives a name, then left, top, width and height in mm, then font, points,
    // alignments, frame sides and right-to-left. Only OrgName and Memo15 are left-to-right. Memo17
    // alone has just a bottom edge, which the loop expects dotted; every other frame is expected
    // solid.
    const Box boxes[] = {
        {"OrgName", 122.7, 1.9, 59.5, 4.8, "Tahoma", 8, H::Right, V::Center, 0, false},
        {"Memo15", 145.9, 8.1, 36.8, 4.8, "Tahoma", 10, H::Right, V::Center, 0, false},
        {"Memo1", 5.8, 7.3, 36.8, 4.8, "Tahoma", 10, H::Right, V::Center, 0, true},
        {"Memo14", 0.0, 23.5, 186.3, 55.8, "Tahoma", 8, H::Right, V::Center, kAll, true},
        {"Memo12", 41.3, 25.8, 60.3, 6.8, "B Nazanin", 10, H::Right, V::Top, 0, true},
        {"Memo3", 120.6, 27.8, 58.2, 4.8, "B Nazanin", 10, H::Right, V::Top, 0, true},
        {"Memo4", 93.1, 37.9, 85.7, 6.8, "B Nazanin", 11, H::Right, V::Top, 0, true},
        {"Memo5", 6.3, 49.0, 172.5, 4.8, "Tahoma", 8, H::Right, V::Top, 0, true},
        {"Memo2", 6.1, 57.7, 172.3, 6.8, "B Nazanin", 10, H::Right, V::Top, 0, true},
        {"Memo6", 166.4, 69.3, 12.5, 4.8, "Tahoma", 8, H::Right, V::Top, 0, true},
        {"Memo11", 37.4, 69.1, 128.3, 5.8, "zar", 10, H::Right, V::Top, 0, true},
        {"Memo9", 15.8, 69.4, 20.7, 4.8, "Tahoma", 8, H::Right, V::Center, 0, true},
        {"Memo10", 0.0, 79.3, 63.3, 18.0, "Tahoma", 8, H::Center, V::Center, kAll, true},
        {"Memo8", 63.3, 79.3, 63.3, 18.0, "Tahoma", 8, H::Center, V::Center, kAll, true},
        {"Memo13", 126.6, 79.3, 59.6, 18.0, "Tahoma", 8, H::Center, V::Center, kAll, true},
        {"Memo7", 0.0, 97.3, 186.2, 30.9, "Tahoma", 8, H::Center, V::Center, kAll, true},
        {"Memo16", 148.9, 102.3, 33.6, 4.8, "B Nazanin", 10, H::Right, V::Top, 0, true},
        {"Memo17", 72.8, 102.1, 75.1, 5.8, "zar", 10, H::Right, V::Top, ReportFrame::Bottom, true},
        {"Memo18", 37.0, 102.1, 33.6, 4.8, "B Nazanin", 10, H::Right, V::Top, 0, true},
        {"Memo19", 12.2, 115.9, 39.5, 4.8, "Tahoma", 8, H::Right, V::Center, 0, true},
    };
    const auto expectGeometry = [](const ReportBox &box, double left, double top, double width, double height) {
        EXPECT_NEAR(box.left() / ReportUnits::kUnitsPerMm, left, 0.01);
        EXPECT_NEAR(box.top() / ReportUnits::kUnitsPerMm, top, 0.01);
        EXPECT_NEAR(box.width() / ReportUnits::kUnitsPerMm, width, 0.01);
        EXPECT_NEAR(box.height() / ReportUnits::kUnitsPerMm, height, 0.01);
    };
    for (const Box &expected : boxes) {
        SCOPED_TRACE(expected.name);
        const ReportTextBox &box = engine.textBox(QString::fromLatin1(expected.name));
        expectGeometry(box, expected.left, expected.top, expected.width, expected.height);
        EXPECT_EQ(box.fontName(), QString::fromLatin1(expected.font));
        EXPECT_EQ(box.fontSize(), expected.points);
        // Every box is bold and black with no fill colour.
        EXPECT_TRUE(box.fontBold());
        EXPECT_EQ(box.textColor(), QColor(Qt::black));
        EXPECT_FALSE(box.fillColor().isValid());
        EXPECT_EQ(box.hAlign(), expected.h);
        EXPECT_EQ(box.vAlign(), expected.v);
        EXPECT_EQ(box.frame().sides, expected.frame);
        EXPECT_EQ(box.frame().style,
                  expected.frame == ReportFrame::Bottom ? ReportFrame::Style::Dot : ReportFrame::Style::Solid);
        EXPECT_EQ(box.rightToLeft(), expected.rightToLeft);
    }
    expectGeometry(engine.pictureBox(u"Picture1"_qs), 84.3, 0.3, 25.0, 19.3);
    // The band holds exactly these text boxes plus Picture1, so any extra or missing box fails
    // here.
    EXPECT_EQ(engine.band(u"MasterData1"_qs).items().size(), std::size(boxes) + 1);
}

// The preview opens on the receipt, or the failure comes before it.
TEST_F(ChequeReceiptTest, ShowingTheReceiptOpensThePreviewOrFailsBeforeIt)
{
    folder.addBank(11, u"ملي"_qs);
    addCheque(u"1"_qs, 11, 1500000, u"14030520"_qs, u"علي رضايي"_qs);
    bool preview = false;
    // The timer fires inside the preview's modal loop. It records whether the window is a
    // print-preview dialog and closes it, so ShowChequeReceipt returns.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            preview = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
            modal->close();
        }
    });
    // No database or folder is passed in; the window reaches them through the data module
    // ChequeTestFolder opens and the CHEQUE_PROGRAM_DIR it sets.
    ShowChequeReceipt(nullptr, u"1"_qs);
    EXPECT_TRUE(preview);

    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    // Without the template the call throws. processEvents then runs the pending timer, and opened
    // stays false because no modal window is active.
    ASSERT_TRUE(QFile::remove(ChequeReceiptTemplatePath(folder.reportsFolder())));
    EXPECT_THROW(ShowChequeReceipt(nullptr, u"1"_qs), ReportError);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace

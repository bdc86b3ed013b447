/*
 * Prints each list report through ReportEngine to a PDF file and reads it back with PdfReadBack
 * and the pdftotext and pdfimages tools. From that it checks the title, the organisation name, the
 * date, the logo count, the column heads and the order of rows by their printed height. The
 * ListReportTest fixture owns a ChequeTestFolder whose database and reports folder feed every
 * prepare function. Printed holds what was read and finds rows by the height of a word. The file
 * also tests the JPEG-only rule of ReadOrganizationLogo, and that the Show functions either open a
 * QPrintPreviewDialog or throw ReportError before opening one.
 */
#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "accounts/IssuedChequeList.h"
#include "cheque/ListReports.h"
#include "ui/cheque/ListReportPreview.h"

#include "data/OrganizationLogo.h"
#include "platform/db/SqlQuery.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPictureBox.h"
#include "platform/report/ReportTextBox.h"
#include "receiving/ReceivedChequeList.h"
#include "receiving/ReceivedChequeSave.h"
#include "texts/Clock.h"

#include <QApplication>
#include <QBuffer>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A solid 40 by 30 picture encoded in `format`; the JPEG cases expect ReadOrganizationLogo to
// return exactly this size.
QByteArray encodedPicture(const char *format)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ListReportTest : public ::testing::Test
{
protected:
    void SetUp() override { registerFontSubstitutions(); }

    // Updates every organization row; an invalid QVariant stores SQL null.
    void setLogo(const QVariant &logo)
    {
        SqlQuery query(folder.database());
        query.prepare(u"update organization set logo = :logo"_qs);
        query.bindValue(u":logo"_qs, logo);
        query.exec();
    }

    void setOrganisationName(const QString &name)
    {
        SqlQuery query(folder.database());
        query.prepare(u"update organization set org_name = :name where org_id = 1"_qs);
        query.bindValue(u":name"_qs, name);
        query.exec();
    }

    // The bank list printed to a PDF file, its words with their places (the
    // Latin ones: Persian words come apart into letters) and the number of
    // pictures on its first page.
    struct Printed
    {
        QString pdf;
        QList<PdfReadBack::Word> words;
        QStringList lines;
        int pictures = 0;
        qsizetype pages = 0;

        // The middle height of the word `text`; -1 unless printed exactly once.
        double rowOf(const QString &text) const
        {
            QList<double> rows;
            for (const PdfReadBack::Word &word : words) {
                if (word.text == text)
                    rows.append(word.mm.center().y());
            }
            // A word found twice would make the row ambiguous, so -1 is returned for it as well as
            // for a word that is missing.
            return rows.size() == 1 ? rows.first() : -1.0;
        }
        // The middle height of the lowest word above `below`.
        double rowAbove(double below) const
        {
            double row = -1.0;
            for (const PdfReadBack::Word &word : words) {
                // Heights grow down the page. The 1 mm margin keeps words of the `below` row
                // itself out, and -1 stays when nothing is above.
                if (word.mm.center().y() < below - 1.0)
                    row = std::max(row, word.mm.center().y());
            }
            return row;
        }
        // The texts printed across the page at the height `row`, as read,
        // in sorted order.
        QStringList textsAt(double row) const
        {
            // pdftotext crops in points at 72 dpi. The strip is 3 mm high, centred on `row` (from
            // row - 1.5 to row + 1.5), and 1000 points wide, so it spans the whole sheet.
            const auto points = [](double mm) { return QString::number(qRound(mm / PdfReadBack::kMmPerPoint)); };
            QString text = QString::fromUtf8(
                PdfReadBack::run(u"pdftotext"_qs,
                                 {u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, u"-r"_qs, u"72"_qs, u"-x"_qs, u"0"_qs, u"-y"_qs,
                                  points(row - 1.5), u"-W"_qs, u"1000"_qs, u"-H"_qs, points(3.0), pdf, u"-"_qs}));
            // NFKC folds letter presentation forms in the extracted text back to the plain letters
            // used in the expected strings.
            text = text.normalized(QString::NormalizationForm_KC);
            // Strips the direction marks, embeddings and overrides that pdftotext may put around
            // bidi runs.
            static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E]"_qs);
            text.remove(marks);
            QStringList texts;
            for (const QString &line : text.split(u'\n')) {
                if (!line.trimmed().isEmpty())
                    texts.append(line.trimmed());
            }
            // Sorted so that the order the reader gives right-to-left columns in does not matter;
            // callers sort their expected lists the same way.
            texts.sort();
            return texts;
        }
        // The text printed between `leftMm` and `rightMm` from the sheet's
        // left edge at the height `row`.
        QString textIn(double row, double leftMm, double rightMm) const
        {
            // The same 3 mm strip as textsAt, cropped horizontally to the given millimetres.
            const auto points = [](double mm) { return QString::number(qRound(mm / PdfReadBack::kMmPerPoint)); };
            QString text = QString::fromUtf8(PdfReadBack::run(
                u"pdftotext"_qs,
                {u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, u"-r"_qs, u"72"_qs, u"-x"_qs, points(leftMm), u"-y"_qs,
                 points(row - 1.5), u"-W"_qs, points(rightMm - leftMm), u"-H"_qs, points(3.0), pdf, u"-"_qs}));
            text = text.normalized(QString::NormalizationForm_KC);
            static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E]"_qs);
            text.remove(marks);
            return text.simplified();
        }
        // The greatest height is the lowest word on the page; it is 0 when nothing was read.
        double lowestRow() const
        {
            double lowest = 0.0;
            for (const PdfReadBack::Word &word : words)
                lowest = std::max(lowest, word.mm.center().y());
            return lowest;
        }
    };

    Printed printBankList() { return print(PrepareBankListReport); }

    // One of the list reports printed to a PDF file.
    Printed print(const std::function<void(ReportEngine &, SqlDatabase &, const QString &)> &prepare)
    {
        // The prepare function loads and fills the engine; exportToPdf then writes the sheet that
        // all the checks read back.
        ReportEngine engine;
        prepare(engine, folder.database(), folder.reportsFolder());
        const QString pdf = folder.path(u"list.pdf"_qs);
        engine.exportToPdf(pdf);
        Printed printed;
        printed.pdf = pdf;
        printed.words = PdfReadBack::readText(pdf).words;
        printed.lines = PdfReadBack::lines(pdf);
        printed.pages = engine.pageCount();
        // pdfimages lists one line per picture under two lines of heads.
        const QStringList list =
            QString::fromUtf8(
                PdfReadBack::run(u"pdfimages"_qs, {u"-list"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, pdf}))
                .split(u'\n', Qt::SkipEmptyParts);
        // Two header lines come before the picture lines, so a page without pictures gives 0.
        printed.pictures = int(list.size()) - 2;
        return printed;
    }

    ChequeTestFolder folder;
};

TEST_F(ListReportTest, BankListPrintsTheOrganisationAndEveryBankInCodeOrder)
{
    // A fixed date makes the printed date known; the scope guard resets the clock even when an
    // assertion leaves the test early.
    Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
    const auto restoreClock = qScopeGuard([] { Clock::setFixedToday(QDate()); });
    setOrganisationName(u"شرکت پخش البرز"_qs);
    folder.addBank(7, u"ملت"_qs);
    // false adds the bank as inactive, so its row shows the inactive text.
    folder.addBank(11, u"صادرات"_qs, false);
    // Banks are added out of code order, so the row order proves the report sorts by code.
    folder.addBank(2, u"ملي"_qs);

    const Printed printed = printBankList();
    const QString all = printed.lines.join(u'|');
    EXPECT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.lines.contains(u"شرکت پخش البرز"_qs)) << all.toStdString();
    EXPECT_TRUE(printed.lines.contains(u"ليست بانک ها"_qs)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"1403/05/12"_qs)) << all.toStdString();
    // No setLogo call is made, yet one picture is expected from the folder's organisation row.
    EXPECT_EQ(printed.pictures, 1) << "the delivered logo";

    // Each bank on a row of its own below the column heads, in code order,
    // its code, name and active flag side by side.
    QStringList heads{u"کد"_qs, u"نام بانک"_qs, u"فعال"_qs};
    heads.sort();
    const struct
    {
        QString code, name, active;
    } banks[] = {
        {u"2"_qs, u"ملي"_qs, u"فعال"_qs}, {u"7"_qs, u"ملت"_qs, u"فعال"_qs}, {u"11"_qs, u"صادرات"_qs, u"غير فعال"_qs}};
    // Bank 2 has the lowest code, so its row is the first below the heads.
    const double first = printed.rowOf(u"2"_qs);
    ASSERT_GT(first, 0.0);
    EXPECT_EQ(printed.textsAt(printed.rowAbove(first)), heads);
    double above = 0.0;
    for (const auto &bank : banks) {
        const double row = printed.rowOf(bank.code);
        // Each row must sit more than 1 mm below the one before it, which proves the order 2, 7,
        // 11.
        EXPECT_GT(row, above + 1.0) << bank.code.toStdString();
        QStringList texts{bank.code, bank.name, bank.active};
        texts.sort();
        EXPECT_EQ(printed.textsAt(row), texts) << bank.code.toStdString();
        above = row;
    }
    // The last bank is also the lowest text, so nothing is printed after it.
    EXPECT_NEAR(printed.lowestRow(), above, 1.0) << "no row after the last bank";
}

// The column heads of each list report, as printed.
struct ListReportCase
{
    const char *what;
    // Fills an engine from the database and the reports folder, without showing anything.
    void (*prepare)(ReportEngine &, SqlDatabase &, const QString &);
    // Shows the report under the given parent; ShowingAListOpensThePreviewOrFailsBeforeIt passes
    // nullptr.
    void (*show)(QWidget *);
    // The template file name inside the reports folder; the preview test rewrites it and then
    // deletes it.
    QString templateFile;
    QString title;
    QStringList heads;
};

// The ChequeDefList test reuses the heads of entry 1.
const ListReportCase kListReports[] = {
    {"bank list",
     PrepareBankListReport,
     ShowBankList,
     u"bank_list.fr3"_qs,
     u"ليست بانک ها"_qs,
     {u"کد"_qs, u"نام بانک"_qs, u"فعال"_qs}},
    {"cheque definitions",
     PrepareChequeDefListReport,
     ShowChequeDefList,
     u"cheque_def.fr3"_qs,
     u"فهرست انواع چک"_qs,
     {u"شماره"_qs, u"شرح"_qs, u"کد بانک"_qs, u"طول چک"_qs, u"عرض چک"_qs, u"فايل"_qs, u"فعال"_qs}},
};

TEST_F(ListReportTest, ChequeDefListPrintsEveryDefinitionInIdOrder)
{
    Clock::setFixedToday(QDate(2024, 8, 2)); // 1403/05/12
    const auto restoreClock = qScopeGuard([] { Clock::setFixedToday(QDate()); });
    setOrganisationName(u"شرکت پخش البرز"_qs);
    const struct
    {
        int id, bank;
        QString descr;
        int width, height;
        QString picture;
        bool active;
        QString activeText;
    } layouts[] = {
        {3, 17, u"چک ملت"_qs, 175, 80, u"mellat.jpg"_qs, true, u"فعال"_qs},
        {1, 11, u"چک صادرات"_qs, 160, 75, u"saderat.jpg"_qs, false, u"غير فعال"_qs},
        {2, 12, u"چک ملي"_qs, 170, 78, u"melli.jpg"_qs, true, u"فعال"_qs},
    };
    // Each layout gets its own bank. They are inserted as ids 3, 1, 2, so the printed order 1, 2,
    // 3 proves sorting by id.
    for (const auto &layout : layouts) {
        folder.addBank(layout.bank, u"بانک"_qs);
        ChequeDef row = ChequeTestFolder::newLayout(layout.id, layout.bank, layout.width, layout.height);
        row.descr = layout.descr;
        row.image_file = layout.picture;
        row.active = layout.active;
        ChequeDefTable::Insert(folder.database(), row);
    }

    const Printed printed = print(PrepareChequeDefListReport);
    const QString all = printed.lines.join(u'|');
    EXPECT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.lines.contains(u"شرکت پخش البرز"_qs)) << all.toStdString();
    EXPECT_TRUE(printed.lines.contains(u"فهرست انواع چک"_qs)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"1403/05/12"_qs)) << all.toStdString();
    EXPECT_EQ(printed.pictures, 1) << "the delivered logo";

    // Each definition on a row of its own below the heads, in id order.
    QStringList heads = kListReports[1].heads;
    heads.sort();
    const double first = printed.rowOf(u"1"_qs);
    ASSERT_GT(first, 0.0) << all.toStdString();
    EXPECT_EQ(printed.textsAt(printed.rowAbove(first)), heads);
    double above = 0.0;
    for (int id = 1; id <= 3; ++id) {
        // Every id from 1 to 3 is in layouts, so the found iterator is never end.
        const auto &layout =
            *std::find_if(std::begin(layouts), std::end(layouts), [&](const auto &l) { return l.id == id; });
        const double row = printed.rowOf(QString::number(id));
        EXPECT_GT(row, above + 1.0) << id;
        QStringList texts{QString::number(id),
                          layout.descr,
                          QString::number(layout.bank),
                          QString::number(layout.width),
                          QString::number(layout.height),
                          layout.picture,
                          layout.activeText};
        texts.sort();
        EXPECT_EQ(printed.textsAt(row), texts) << id;
        above = row;
    }
    EXPECT_NEAR(printed.lowestRow(), above, 1.0) << "no row after the last definition";
}

// The issued cheques of one status, on a landscape sheet, with the new
// columns and the total.
TEST_F(ListReportTest, TheIssuedListPrintsTheChequesOfTheStatusWithTheirIdentifiersAndTotal)
{
    setOrganisationName(u"شرکت پخش البرز"_qs);
    folder.addBank(1, u"ملي"_qs);
    SqlQuery insert(folder.database());
    // The third cheque has a null status, so it must be absent from the delivered list.
    insert.prepare(u"insert into cheque_book (id, perfix, chq_no, chq_date, amount, vajh, bank_id, status, sayad_id, "
                   u"payee_id) values ('140300001', '', '12', '14030520', 2500000, 'علي', 1, 'delivered', "
                   u"'1234567890123456', '0499370899'), ('140300002', '', '13', '14030521', 700, 'رضا', 1, "
                   u"'delivered', null, null), ('140300003', '', '14', '14030521', 9, 'x', 1, null, null, null)"_qs);
    insert.exec();

    // The list is read before printing and handed to the report, rather than the report querying
    // for it.
    const IssuedChequeList list = ReadIssuedCheques(folder.database(), ChequeStatus::Delivered);
    const Printed printed = print([&](ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder) {
        PrepareIssuedListReport(engine, database, reportsFolder, list);
    });
    const QString all = printed.lines.join(u'|');
    // The title names the status (the reader puts the dash where bidi
    // leaves it); the row holds every column of the cheque.
    EXPECT_TRUE(std::any_of(printed.lines.cbegin(), printed.lines.cend(), [](const QString &line) {
        return line.startsWith(u"ليست چک ها"_qs) && line.endsWith(u"تحويل شده"_qs);
    })) << all.toStdString();
    const double row = printed.rowOf(u"1234567890123456"_qs);
    ASSERT_GT(row, 0.0) << all.toStdString();
    const QString rowText = printed.textsAt(row).join(u'|');
    // The row shows the date with slashes and the amount with thousands separators.
    for (const QString &text : {u"140300001"_qs, u"ملي"_qs, u"12"_qs, u"1403/05/20"_qs, u"2,500,000"_qs, u"علي"_qs,
                                u"تحويل شده"_qs, u"0499370899"_qs})
        EXPECT_TRUE(rowText.contains(text)) << text.toStdString() << " in " << rowText.toStdString();
    EXPECT_GT(printed.rowOf(u"140300002"_qs), 0.0);
    EXPECT_LT(printed.rowOf(u"140300003"_qs), 0.0) << "an issued cheque is not delivered";
    // The total is 2,500,000 + 700 = 2,500,700; the cheque without a status is left out of it.
    EXPECT_TRUE(all.contains(u"2,500,700"_qs)) << all.toStdString();
    // Landscape: the words reach beyond the width of an upright sheet.
    double widest = 0.0;
    for (const PdfReadBack::Word &word : printed.words)
        widest = std::max(widest, word.mm.right());
    // 210 mm is the width of an upright A4 sheet.
    EXPECT_GT(widest, 210.0);
}

TEST_F(ListReportTest, TheDepositListPrintsOurAccountEachChequeInTheOrderTakenAndTheTotal)
{
    folder.addBank(1, u"ملي"_qs);
    folder.addBank(2, u"ملت"_qs);
    SqlDatabase &database = folder.database();
    database.execute(u"insert into bank_acc (bank_acc, descr, acc_no, bank_code, sheba) values "
                     u"(10, 'جاري مرکزي', '0101-55', 2, 'IR820540102680020817909002')"_qs);
    const ReceivedChequeContext context{database, u"admin"_qs, u"14050120"_qs, u"09:00:00"_qs};
    QList<qint64> ids;
    for (const auto &[sayad, amount] :
         {std::pair{u"1000000000000001"_qs, qint64(2'500'000)}, std::pair{u"1000000000000002"_qs, qint64(700)}}) {
        ReceivedChequeRow cheque;
        cheque.values = {{u"drawer_name"_qs, u"حسن"_qs},
                         {u"bank_code"_qs, u"1"_qs},
                         {u"serial"_qs, u"S"_qs + sayad.right(2)},
                         {u"sayad_id"_qs, sayad},
                         {u"amount"_qs, amount},
                         {u"due_date"_qs, u"14050301"_qs},
                         {u"received_date"_qs, u"14050110"_qs}};
        // prepend reverses the order, so ids holds the second cheque first, and the slip should
        // list it above the other one.
        ids.prepend(SaveReceivedCheque(context, cheque, CreditColour::Yellow).id);
    }
    const qint64 slip = DepositReceivedCheques(context, ids, 10, u"14050120"_qs);
    const DepositList list = ReadDepositList(database, slip);
    const Printed printed = print([&](ReportEngine &engine, SqlDatabase &db, const QString &reportsFolder) {
        PrepareDepositListReport(engine, db, reportsFolder, list);
    });
    const QString all = printed.lines.join(u'|');
    // The account's line (the reader may put the number's dash where bidi
    // leaves it) and its Sheba.
    EXPECT_TRUE(std::any_of(printed.lines.cbegin(), printed.lines.cend(), [](const QString &line) {
        return line.contains(u"جاري مرکزي"_qs) && line.contains(u"0101"_qs) && line.contains(u"ملت"_qs);
    })) << all.toStdString();
    EXPECT_TRUE(all.contains(u"IR820540102680020817909002"_qs)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"1405/01/20"_qs)) << all.toStdString();
    const double second = printed.rowOf(u"1000000000000002"_qs);
    const double first = printed.rowOf(u"1000000000000001"_qs);
    ASSERT_GT(second, 0.0) << all.toStdString();
    // A greater height is lower on the page, so the 700 cheque, first in ids, is printed above.
    ASSERT_GT(first, second) << "the cheque taken first is the first row";
    const QString rowText = printed.textsAt(second).join(u'|');
    // The serial is "S" plus the last two digits of the sayad id, giving "S02" for the second
    // cheque.
    for (const QString &text : {u"1"_qs, u"ملي"_qs, u"S02"_qs, u"1405/03/01"_qs, u"700"_qs, u"حسن"_qs})
        EXPECT_TRUE(rowText.contains(text)) << text.toStdString() << " in " << rowText.toStdString();
    EXPECT_TRUE(all.contains(u"2,500,700"_qs)) << all.toStdString();
}

// A bank's name stays inside its column: a long one whole, one longer than
// the column shortened, and the cheque number beside it alone in its own.
TEST_F(ListReportTest, TheIssuedListsBankNamesStayInTheirColumn)
{
    folder.addBank(1, u"قرض الحسنه مهر ايران"_qs);
    // This name is longer than the bank column, while the first one fits whole.
    folder.addBank(2, u"بانک توسعه صادرات ايران شعبه مرکزي تهران خيابان وليعصر"_qs);
    SqlQuery insert(folder.database());
    insert.prepare(u"insert into cheque_book (id, perfix, chq_no, chq_date, amount, vajh, bank_id, sayad_id) values "
                   u"('140300001', '', '77', '14030520', 1000, 'علي', 1, '1111111111111111'), "
                   u"('140300002', '', '78', '14030521', 2000, 'رضا', 2, '2222222222222222')"_qs);
    insert.exec();
    // With std::nullopt both cheques, neither of which has a status, are expected on the sheet.
    const IssuedChequeList list = ReadIssuedCheques(folder.database(), std::nullopt);
    const Printed printed = print([&](ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder) {
        PrepareIssuedListReport(engine, database, reportsFolder, list);
    });

    // The columns as the template places them, in millimetres from the
    // sheet's left edge (its left margin is 10 mm).
    ReportEngine engine;
    engine.loadFromFile(ReportTemplatePath(folder.reportsFolder(), u"issued_list.fr3"_qs));
    const auto span = [&](const QString &box) {
        const ReportTextBox &text = engine.textBox(box);
        // The box's left and width are divided by 3.77953 to turn them into millimetres, and the
        // 10 mm margin is added.
        return std::pair{10.0 + text.left() / 3.77953, 10.0 + (text.left() + text.width()) / 3.77953};
    };
    const auto [bankLeft, bankRight] = span(u"bank"_qs);
    const auto [numberLeft, numberRight] = span(u"cheque_no"_qs);
    const struct
    {
        const char *name;
        QString sayad;
        QString chequeNo;
        std::function<bool(const QString &)> bankShown;
    } rows[] = {
        {"a long name", u"1111111111111111"_qs, u"77"_qs,
         [](const QString &text) {
             const QStringList words = u"قرض الحسنه مهر ايران"_qs.split(u' ');
             return std::all_of(words.cbegin(), words.cend(), [&](const QString &word) { return text.contains(word); });
         }},
        // The reader gives the ellipsis as three points.
        {"a name longer than the column", u"2222222222222222"_qs, u"78"_qs,
         [](const QString &text) {
             // A shortened name keeps its start, carries the ellipsis and loses its last word.
             return text.contains(u"توسعه"_qs) && text.contains(u"..."_qs) && !text.contains(u"وليعصر"_qs);
         }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const double row = printed.rowOf(r.sayad);
        ASSERT_GT(row, 0.0);
        const QString bank = printed.textIn(row, bankLeft, bankRight);
        EXPECT_TRUE(r.bankShown(bank)) << bank.toStdString();
        // The number column holds only the number, so no part of the bank name spills into it.
        EXPECT_EQ(printed.textIn(row, numberLeft, numberRight), r.chequeNo);
    }
}

TEST_F(ListReportTest, AnEmptyTableGivesTheHeadsAlone)
{
    setOrganisationName(u"شرکت پخش البرز"_qs);
    for (const ListReportCase &report : kListReports) {
        // No banks or definitions are added, so each table is empty.
        const Printed printed = print(report.prepare);
        const QString all = printed.lines.join(u'|');
        EXPECT_EQ(printed.pages, 1) << report.what;
        EXPECT_TRUE(printed.lines.contains(u"شرکت پخش البرز"_qs)) << report.what << all.toStdString();
        EXPECT_TRUE(printed.lines.contains(report.title)) << report.what << all.toStdString();
        EXPECT_EQ(printed.pictures, 1) << report.what;
        // The column heads are the lowest texts: no row follows them.
        QStringList heads = report.heads;
        heads.sort();
        // The lowest printed row is the heads themselves, which shows that no data row was
        // printed.
        EXPECT_EQ(printed.textsAt(printed.lowestRow()), heads) << report.what << all.toStdString();
    }
}

TEST_F(ListReportTest, WithoutALogoOrAnOrganisationRowTheBoxesStayEmpty)
{
    folder.addBank(1, u"ملت"_qs);
    // A null logo leaves the picture box empty, while the rows still print.
    setLogo(QVariant());
    Printed printed = printBankList();
    EXPECT_EQ(printed.pictures, 0);
    EXPECT_TRUE(printed.textsAt(printed.rowOf(u"1"_qs)).contains(u"ملت"_qs));

    // With no organisation row at all, the name box must still lose the template's placeholder
    // text.
    folder.database().execute(u"delete from organization"_qs);
    printed = printBankList();
    EXPECT_EQ(printed.pictures, 0);
    EXPECT_FALSE(printed.lines.join(u'|').contains(u"نام سازمان"_qs)) << "the template's placeholder is replaced";
    EXPECT_TRUE(printed.textsAt(printed.rowOf(u"1"_qs)).contains(u"ملت"_qs));
}

TEST_F(ListReportTest, TheOrganizationLogoIsADecodedJpegOrNothing)
{
    const QImage previous(5, 5, QImage::Format_RGB32);
    struct Case
    {
        const char *name;
        QVariant logo;
        QSize expected; // 0 x 0: the picture is cleared
    };
    const Case cases[] = {
        {"jpeg", encodedPicture("JPEG"), QSize(40, 30)},
        {"empty blob", QByteArray(""), QSize(0, 0)},
        {"null", QVariant(), QSize(0, 0)},
    };
    for (const Case &c : cases) {
        setLogo(c.logo);
        // The picture starts as 5 by 5, so the assignment shows that the returned image replaced
        // it.
        QImage picture = previous;
        picture = ReadOrganizationLogo(folder.database(), u"logo"_qs);
        EXPECT_EQ(picture.size(), c.expected) << c.name;
        // The picture is null exactly when the expected size is empty.
        EXPECT_EQ(picture.isNull(), c.expected.isEmpty()) << c.name;
    }

    folder.database().execute(u"delete from organization"_qs);
    QImage picture = previous;
    picture = ReadOrganizationLogo(folder.database(), u"logo"_qs);
    EXPECT_TRUE(picture.isNull()) << "no organisation row";
}

TEST_F(ListReportTest, ALogoThatIsNoJpegStopsTheReportWithItsMessage)
{
    folder.addBank(1, u"ملت"_qs);
    const QImage previous(5, 5, QImage::Format_RGB32);
    const std::pair<const char *, QByteArray> cases[] = {
        {"png", encodedPicture("PNG")},
        {"bmp", encodedPicture("BMP")},
        {"text", QByteArray("not a picture")},
        {"cut jpeg head", encodedPicture("JPEG").left(3)},
    };
    for (const auto &[name, bytes] : cases) {
        setLogo(bytes);
        QImage picture = previous;
        try {
            picture = ReadOrganizationLogo(folder.database(), u"logo"_qs);
            ADD_FAILURE() << name << ": no error";
        } catch (const OrganizationLogoError &error) {
            EXPECT_TRUE(error.message().startsWith(u"لوگوي سازمان تصوير"_qs)) << name;
            EXPECT_TRUE(error.message().contains(u"JPEG"_qs)) << name;
        }
        // The throw comes before the assignment, so the previous picture must be left as it was.
        EXPECT_EQ(picture.size(), previous.size()) << name << ": the picture is kept";

        ReportEngine engine;
        EXPECT_THROW(PrepareBankListReport(engine, folder.database(), folder.reportsFolder()), OrganizationLogoError)
            << name;
        // The logo error must stop preparation, leaving the engine unprepared.
        EXPECT_FALSE(engine.isPrepared()) << name;
    }
}

TEST_F(ListReportTest, TheLogoIsReadBesideAnOpenResultOfAnotherQuery)
{
    folder.addBank(1, u"ملت"_qs);
    folder.addBank(2, u"ملي"_qs);
    SqlQuery banks(folder.database());
    banks.prepare(u"select bank_name from bank order by bank_code"_qs);
    // The first query's result stays open while the logo is read from the same database.
    ASSERT_TRUE(banks.next());
    const QImage picture = ReadOrganizationLogo(folder.database(), u"logo"_qs);
    EXPECT_FALSE(picture.isNull());
    // After the logo is read, the first query must still go on to its second row.
    ASSERT_TRUE(banks.next());
    EXPECT_EQ(banks.value(0).toString(), u"ملي");
}

TEST_F(ListReportTest, ShowingAListOpensThePreviewOrFailsBeforeIt)
{
    folder.addBank(1, u"ملت"_qs);
    for (const ListReportCase &report : kListReports) {
        bool preview = false;
        // A zero timer fires inside the modal dialog's event loop; it records whether that dialog
        // is a print preview and closes it so show returns.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                preview = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
                modal->close();
            }
        });
        report.show(nullptr);
        EXPECT_TRUE(preview) << report.what;

        // A template without the organisation's name box, and then no template.
        const QString path = folder.path(u"reports/"_qs + report.templateFile);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report.what;
        QByteArray xml = file.readAll();
        file.close();
        // Renaming the box takes the organisation name box out of the template, and show must then
        // throw ReportError.
        xml.replace("name=\"org_name\"", "name=\"org_title\"");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        EXPECT_THROW(report.show(nullptr), ReportError) << report.what;
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_THROW(report.show(nullptr), ReportError) << report.what;
        // Runs the pending timer if no dialog consumed it; opened stays false only if neither
        // failing show opened a modal window.
        QApplication::processEvents();
        EXPECT_FALSE(opened) << report.what;
    }
}

} // namespace

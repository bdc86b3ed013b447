// cheque-cli print-receipt and print-card against a fresh program folder: the
// receipt page and the Sayad registration card on paper, and that bad input
// and bad usage write nothing.

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "accounts/SayadReasons.h"
#include "cheque/SayadCardPayload.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/notify/BidiText.h"
#include "texts/IdentityNumbers.h"
#include "texts/SolarHijri.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CHEQUE_CLI), args);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

CliRun runReceipt(const QStringList &args,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return runCli(QStringList{u"print-receipt"_qs} + args, environment);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The page's band lies at the left and top margins of 10 mm.
constexpr double kLeftMargin = 10.0;
constexpr double kTopMargin = 10.0;

QRectF onPage(double left, double top, double width, double height)
{
    return QRectF(kLeftMargin + left, kTopMargin + top, width, height);
}

constexpr int kDpi = 300;

bool dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Where a line runs along a box's edge: the middle of the rows (or columns)
// near `at` (mm) in which at least `share` of the pixels between `from` and
// `to` (mm, 1 mm kept clear at both ends) are dark; -1 when there are none.
double lineNear(const QImage &image, Qt::Orientation orientation, double at, double from, double to, double share)
{
    const double pixelsPerMm = kDpi / 25.4;
    const int first = qRound((from + 1.0) * pixelsPerMm);
    const int last = qRound((to - 1.0) * pixelsPerMm);
    QList<int> found;
    for (int p = qRound((at - 1.0) * pixelsPerMm); p <= qRound((at + 1.0) * pixelsPerMm); ++p) {
        int count = 0;
        for (int q = first; q <= last; ++q)
            count += dark(orientation == Qt::Horizontal ? image.pixel(q, p) : image.pixel(p, q));
        if (count >= share * (last - first + 1))
            found.append(p);
    }
    if (found.isEmpty())
        return -1.0;
    return (found.first() + found.last() + 1) / 2.0 / pixelsPerMm;
}

class PrintReceiptCli : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    void SetUp() override
    {
        folder.addBank(11, u"ملي"_qs);
        addCheque(u"25"_qs, 1500000, u"14030520"_qs, u"علي رضايي"_qs, false);
        addCheque(u"26"_qs, 2500, QString(), u"حامل"_qs, true);
        // Older data may hold a negative amount, which the register no longer
        // lets in.
        pragma(u"pragma ignore_check_constraints = on"_qs);
        addCheque(u"27"_qs, -2500, u"14030521"_qs, u"علي رضايي"_qs, false);
        pragma(u"pragma ignore_check_constraints = off"_qs);
    }

    static void pragma(const QString &statement)
    {
        SqlQuery query(DM->Connection());
        query.prepare(statement);
        query.exec();
    }

    static void addCheque(const QString &id, double amount, const QString &date, const QString &payee, bool bearer)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, with_date, amount, vajh, "
                      u"hamel, bank_id) values (:id, 'الف', :no, '14030501', :date, :dated, :amount, :vajh, :hamel, "
                      u"11)"_qs);
        query.bindValue(u":id"_qs, id);
        query.bindValue(u":no"_qs, u"3456"_qs + id);
        query.bindValue(u":date"_qs, date);
        query.bindValue(u":dated"_qs, date.isEmpty() ? 0 : 1);
        query.bindValue(u":amount"_qs, amount);
        query.bindValue(u":vajh"_qs, payee);
        query.bindValue(u":hamel"_qs, bearer ? 1 : 0);
        query.exec();
    }

    // A cheque with a Sayad identifier, its payee's ID and the reason for
    // payment; a null ID type is left for the ID's length to tell.
    static void addSayadCheque(const QString &id, double amount, const QString &date, const QString &payee,
                               const QString &sayadId, const QString &payeeId, const QVariant &payeeIdType,
                               const QString &reason)
    {
        addCheque(id, amount, date, payee, false);
        SqlQuery query(DM->Connection());
        query.prepare(u"update cheque_book set sayad_id = :sayad, payee_id = :payee_id, payee_id_type = :type, "
                      u"reason_code = :reason where id = :id"_qs);
        query.bindValue(u":sayad"_qs, sayadId);
        query.bindValue(u":payee_id"_qs, payeeId);
        query.bindValue(u":type"_qs, payeeIdType);
        query.bindValue(u":reason"_qs, reason);
        query.bindValue(u":id"_qs, id);
        query.exec();
    }

    QString pdf() const { return folder.path(u"receipt.pdf"_qs); }

    ChequeTestFolder folder;
};

// Letters and digits in their order, without blanks, signs or direction
// marks: pdftotext gives a line of Persian words and Latin digits in an order
// of its own, but the letters of each run stay in order.
QString lettersOf(const QString &text)
{
    QString letters;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (c.isLetterOrNumber())
            letters += c;
    }
    return letters;
}

struct ReceiptBox
{
    const char *name;
    double left, top, width, height; // mm from the band's top-left corner
    Qt::Alignment align;
    QString text; // as the receipt prints it
};

// Every box of the page, with the texts of the cheque 25, printed today.
QList<ReceiptBox> receiptBoxes(const QString &today)
{
    const Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {"OrgName", 122.7, 1.9, 59.5, 4.8, rightMiddle, QString()},
        {"Memo15", 145.9, 8.1, 36.8, 4.8, rightMiddle, u"مجوز پرداخت"_qs},
        {"Memo1", 5.8, 7.3, 36.8, 4.8, rightMiddle, u"تاريخ : "_qs + today},
        {"Memo14", 0.0, 23.5, 186.3, 55.8, rightMiddle, QString()},
        {"Memo12", 41.3, 25.8, 60.3, 6.8, right, u"تاريخ چک : 1403/05/20"_qs},
        {"Memo3", 120.6, 27.8, 58.2, 4.8, right, u"شماره سريال چک : 345625"_qs},
        {"Memo4", 93.1, 37.9, 85.7, 6.8, right, u"مبلغ به عدد ( ريال ) :  1,500,000"_qs},
        {"Memo5", 6.3, 49.0, 172.5, 4.8, right, u"مبلغ به حروف (ريال ) : يك ميليون وپانصدهزار"_qs},
        {"Memo2", 6.1, 57.7, 172.3, 6.8, right, u"عهده ملي"_qs},
        {"Memo6", 166.4, 69.3, 12.5, 4.8, right, u"در وجه : "_qs},
        {"Memo11", 37.4, 69.1, 128.3, 5.8, right, u"علي رضايي"_qs},
        {"Memo9", 15.8, 69.4, 20.7, 4.8, rightMiddle, u"پرداخت نماييد."_qs},
        {"Memo10", 0.0, 79.3, 63.3, 18.0, centre, u"مدير عامل"_qs},
        {"Memo8", 63.3, 79.3, 63.3, 18.0, centre, u"مدير امور مالي"_qs},
        {"Memo13", 126.6, 79.3, 59.6, 18.0, centre, u"مسئول صدور چک"_qs},
        {"Memo7", 0.0, 97.3, 186.2, 30.9, centre, QString()},
        {"Memo16", 148.9, 102.3, 33.6, 4.8, right, u"چک فوق توسط اينجانب :"_qs},
        {"Memo17", 72.8, 102.1, 75.1, 5.8, right, QString()},
        {"Memo18", 37.0, 102.1, 33.6, 4.8, right, u"دريافت گرديد."_qs},
        {"Memo19", 12.2, 115.9, 39.5, 4.8, rightMiddle, u"مهر و امضاء دريافت کننده"_qs},
    };
}

// The receipt on paper: every text in its box, standing on the box's side
// and at its top or middle as the page puts it, within 0.3 mm; the frames
// of the order, the signatures and the receipt part, and the dotted line
// on which the payee writes a name.
TEST_F(PrintReceiptCli, PrintsTheReceiptWhereThePagePutsIt)
{
    const QString before = SolarHijri::SlashDate(SolarHijri::TodayShamsi());
    const CliRun run = runReceipt({u"--id"_qs, u"25"_qs, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString after = SolarHijri::SlashDate(SolarHijri::TodayShamsi());

    const PdfReadBack::Page page = PdfReadBack::readText(pdf());
    EXPECT_NEAR(page.mm.width(), 210, 0.5);
    EXPECT_NEAR(page.mm.height(), 297, 0.5);
    QStringList lineLetters;
    for (const QString &line : PdfReadBack::lines(pdf()))
        lineLetters.append(lettersOf(line));
    const QString today = PdfReadBack::textIn(page, onPage(5.8, 7.3, 36.8, 4.8)).split(u' ').first();
    ASSERT_TRUE(today == before || today == after) << today.toStdString();

    qsizetype wordsInBoxes = 0;
    for (const ReceiptBox &box : receiptBoxes(today)) {
        SCOPED_TRACE(box.name);
        const QRectF rect = onPage(box.left, box.top, box.width, box.height);
        const QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(page, rect.adjusted(-0.3, -0.3, 0.3, 0.3));
        if (box.text.isEmpty() || box.name == std::string_view("Memo14") || box.name == std::string_view("Memo7")) {
            if (box.text.isEmpty() && box.width < 100) {
                EXPECT_TRUE(words.isEmpty());
            }
            continue;
        }
        wordsInBoxes += words.size();
        EXPECT_TRUE(lineLetters.contains(lettersOf(box.text))) << lineLetters.join(u'|').toStdString();
        ASSERT_FALSE(words.isEmpty());
        QRectF printed = words.first().mm;
        for (const PdfReadBack::Word &word : words)
            printed = printed.united(word.mm);
        EXPECT_GE(printed.left(), rect.left() - 0.3);
        EXPECT_LE(printed.right(), rect.right() + 0.3);
        if (box.align & Qt::AlignRight)
            EXPECT_NEAR(printed.right(), rect.right(), 0.3);
        else
            EXPECT_NEAR(printed.center().x(), rect.center().x(), 0.3);
        if (box.align & Qt::AlignTop)
            EXPECT_NEAR(printed.top(), rect.top(), 0.3);
        else
            EXPECT_NEAR(printed.center().y(), rect.center().y(), 0.3);
    }
    // No text prints outside the boxes.
    EXPECT_EQ(wordsInBoxes, page.words.size());

    // The digits stand whole in their boxes.
    const std::pair<QRectF, QString> numbers[] = {
        {onPage(41.3, 25.8, 60.3, 6.8), u"1403/05/20"_qs},
        {onPage(120.6, 27.8, 58.2, 4.8), u"345625"_qs},
        {onPage(93.1, 37.9, 85.7, 6.8), u"1,500,000"_qs},
    };
    for (const auto &[rect, number] : numbers) {
        const QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(page, rect);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const auto &word) { return word.text == number; }))
            << number.toStdString();
    }

    const QImage image = PdfReadBack::render(pdf(), kDpi);
    ASSERT_FALSE(image.isNull());
    for (const ReceiptBox &box : receiptBoxes(today)) {
        const bool allSides = box.align == Qt::AlignCenter || box.name == std::string_view("Memo14");
        const bool dotted = box.name == std::string_view("Memo17");
        if (!allSides && !dotted)
            continue;
        SCOPED_TRACE(box.name);
        const QRectF rect = onPage(box.left, box.top, box.width, box.height);
        EXPECT_NEAR(lineNear(image, Qt::Horizontal, rect.bottom(), rect.left(), rect.right(), dotted ? 0.3 : 0.95),
                    rect.bottom(), 0.3);
        if (dotted) {
            // Dotted: a line with gaps, and nothing along the other sides.
            EXPECT_LT(lineNear(image, Qt::Horizontal, rect.bottom(), rect.left(), rect.right(), 0.8), 0);
            EXPECT_LT(lineNear(image, Qt::Horizontal, rect.top(), rect.left(), rect.right(), 0.3), 0);
            continue;
        }
        EXPECT_NEAR(lineNear(image, Qt::Horizontal, rect.top(), rect.left(), rect.right(), 0.95), rect.top(), 0.3);
        EXPECT_NEAR(lineNear(image, Qt::Vertical, rect.left(), rect.top(), rect.bottom(), 0.95), rect.left(), 0.3);
        EXPECT_NEAR(lineNear(image, Qt::Vertical, rect.right(), rect.top(), rect.bottom(), 0.95), rect.right(), 0.3);
    }
}

// An undated bearer cheque: the date is the two slashes alone and the payee
// "حامل"; a negative amount prints without its sign in digits and in words.
TEST_F(PrintReceiptCli, UndatedBearerAndNegativeAmount)
{
    struct Case
    {
        QString id;
        QStringList lines;  // as read back, letters only
        QString dateDigits; // the Latin text of the cheque date's box
    };
    const Case cases[] = {
        {u"26"_qs,
         {u"تاريخ چک : "_qs, u"حامل"_qs, u"مبلغ به عدد ( ريال ) :  2,500"_qs,
          u"مبلغ به حروف (ريال ) : دو هزاروپانصد"_qs},
         u"//"_qs},
        {u"27"_qs,
         {u"تاريخ چک : 1403/05/21"_qs, u"علي رضايي"_qs, u"مبلغ به عدد ( ريال ) :  2,500"_qs,
          u"مبلغ به حروف (ريال ) : دو هزاروپانصد"_qs},
         u"1403/05/21"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const CliRun run = runReceipt({u"--id"_qs, c.id, u"--pdf"_qs, pdf()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = PdfReadBack::lines(pdf());
        QStringList lineLetters;
        for (const QString &line : lines)
            lineLetters.append(lettersOf(line));
        for (const QString &line : c.lines)
            EXPECT_TRUE(lineLetters.contains(lettersOf(line)))
                << line.toStdString() << " in " << lines.join(u'|').toStdString();
        EXPECT_FALSE(lines.join(u'\n').contains(u'-'));
        const PdfReadBack::Page page = PdfReadBack::readText(pdf());
        QString date;
        static const QRegularExpression dateSigns(u"^[0-9/]+$"_qs);
        for (const PdfReadBack::Word &word : PdfReadBack::wordsIn(page, onPage(41.3, 25.8, 60.3, 6.8))) {
            if (dateSigns.match(word.text).hasMatch())
                date += word.text;
        }
        EXPECT_EQ(date, c.dateDigits);
    }
}

TEST_F(PrintReceiptCli, BadInputExitsWithOneAndWritesNothing)
{
    addCheque(u"28"_qs, 12.5, u"14030520"_qs, u"علي"_qs, false);
    struct Case
    {
        const char *name;
        QString id;
        QString message; // a part of the message on standard error
    };
    const Case cases[] = {
        {"no such cheque", u"99"_qs, u"99"_qs},
        {"an amount without words", u"28"_qs, u"12.5"_qs},
        {"unknown printer", u"25"_qs, u"no-such-printer"_qs},
        {"missing template", u"25"_qs, u"cheque_resid.fr3"_qs},
        {"no database", u"25"_qs, u"cheque.db"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = {u"--id"_qs, c.id};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (std::string_view(c.name) == "unknown printer")
            args << u"--printer"_qs << u"no-such-printer"_qs;
        else
            args << u"--pdf"_qs << pdf();
        if (std::string_view(c.name) == "missing template") {
            ASSERT_TRUE(
                QFile::rename(folder.path(u"reports/cheque_resid.fr3"_qs), folder.path(u"reports/moved.fr3"_qs)));
        }
        if (std::string_view(c.name) == "no database")
            environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, folder.path(u"reports"_qs));

        const CliRun run = runReceipt(args, environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"error: "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_EQ(entriesOf(folder.folder()), (QStringList{u"cheque.db"_qs, u"reports"_qs}));

        if (std::string_view(c.name) == "missing template")
            QFile::rename(folder.path(u"reports/moved.fr3"_qs), folder.path(u"reports/cheque_resid.fr3"_qs));
    }
}

TEST_F(PrintReceiptCli, BadUsageExitsWithTwo)
{
    const QStringList cases[] = {
        {},
        {u"--pdf"_qs, pdf()},
        {u"--id"_qs, u"25"_qs},
        {u"--id"_qs, u"25"_qs, u"--pdf"_qs, pdf(), u"--printer"_qs, u"x"_qs},
        {u"--id"_qs, u"25"_qs, u"--id"_qs, u"26"_qs, u"--pdf"_qs, pdf()},
        {u"--id"_qs, QString(), u"--pdf"_qs, pdf()},
        {u"--id"_qs, u"25"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs, pdf()},
        {u"--id"_qs, u"25"_qs, u"--pdf"_qs},
        {u"--id"_qs, u"25"_qs, u"--pdf="_qs},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = runReceipt(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"cheque-cli --help"));
        EXPECT_FALSE(QFile::exists(pdf()));
    }
    const CliRun help = runCli({u"--help"_qs});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(u"print-receipt [--program-dir DIR] --id ID (--pdf FILE | --printer NAME)"_qs));
}

// The words of a region in reading order, letters and digits only: line by
// line from the top, each line from the right when the text is Persian and
// from the left when it has no Persian letters.
QString readingLetters(const PdfReadBack::Page &page, const QRectF &rect, bool persian)
{
    QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(page, rect);
    std::stable_sort(words.begin(), words.end(),
                     [](const auto &a, const auto &b) { return a.mm.center().y() < b.mm.center().y(); });
    // A word more than 2 mm below the first of its line starts the next one.
    QList<QList<PdfReadBack::Word>> lines;
    for (const PdfReadBack::Word &word : words) {
        if (lines.isEmpty() || word.mm.center().y() - lines.last().first().mm.center().y() > 2.0)
            lines.append(QList<PdfReadBack::Word>());
        lines.last().append(word);
    }
    QString text;
    for (QList<PdfReadBack::Word> &line : lines) {
        std::sort(line.begin(), line.end(), [persian](const auto &a, const auto &b) {
            return persian ? a.mm.left() > b.mm.left() : a.mm.left() < b.mm.left();
        });
        for (const PdfReadBack::Word &word : line)
            text += word.text;
    }
    return lettersOf(text);
}

struct CardBox
{
    const char *name;
    double left, top, width, height; // mm from the card's top-left corner
    QString text;                    // as the card prints it
};

// The card's band starts 4 mm down its page (it stands apart under a receipt).
QRectF onCard(double left, double top, double width, double height)
{
    return onPage(left, 4.0 + top, width, height);
}

struct CardCase
{
    QString id;
    QString sayadGroups;
    QString date;
    QString amount;
    QString amountLine;
    QString payee;
    QString payeeId;
    QString payeeIdType;
    QString reason;
    QString cheque;
    SayadCardPayload payload; // what its QR code reads back as
};

// Every text box of the card; each stands on the right of its box, in the
// middle of its height.
QList<CardBox> cardBoxes(const CardCase &c)
{
    return {
        {"CardTitle", 60, 3, 124, 9, u"کارت ثبت چک در سامانه صياد"_qs},
        {"CardCheque", 60, 12, 124, 6, c.cheque},
        {"CardSayadIdLabel", 140, 21, 44, 9, u"شناسه صياد :"_qs},
        {"CardSayadId", 58, 21, 80, 9, c.sayadGroups},
        {"CardDateLabel", 140, 31, 44, 9, u"تاريخ چک :"_qs},
        {"CardDate", 58, 31, 80, 9, c.date},
        {"CardAmountLabel", 140, 41, 44, 9, u"مبلغ (ريال) :"_qs},
        {"CardAmount", 58, 41, 80, 9, c.amount},
        {"CardAmountLine", 4, 55, 180, 8, c.amountLine},
        {"CardPayeeLabel", 140, 64, 44, 9, u"در وجه :"_qs},
        {"CardPayee", 4, 64, 134, 9, c.payee},
        {"CardPayeeIdLabel", 140, 73, 44, 9, u"شناسه گيرنده :"_qs},
        {"CardPayeeId", 4, 73, 134, 9, c.payeeId},
        {"CardPayeeIdTypeLabel", 140, 82, 44, 9, u"نوع شناسه گيرنده :"_qs},
        {"CardPayeeIdType", 4, 82, 134, 9, c.payeeIdType},
        {"CardReasonLabel", 140, 91, 44, 9, u"بابت :"_qs},
        {"CardReason", 4, 91, 134, 9, c.reason},
        {"CardRegistered", 118, 102, 58, 7, u"در سامانه صياد ثبت شد"_qs},
        {"CardRegisteredDateLabel", 92, 102, 24, 7, u"تاريخ ثبت :"_qs},
        {"CardSignatureLabel", 36, 102, 24, 7, u"امضاء :"_qs},
    };
}

// Every text of the card in its box and nowhere else; the identifier's groups
// left to right; and the QR code giving the same values back.
void expectCard(const QString &pdf, const CardCase &c, double cardTop = 0.0)
{
    const PdfReadBack::Page page = PdfReadBack::readText(pdf);
    qsizetype wordsInBoxes = 0;
    for (const CardBox &box : cardBoxes(c)) {
        SCOPED_TRACE(box.name);
        const QRectF rect = onCard(box.left, cardTop + box.top, box.width, box.height);
        const QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(page, rect.adjusted(-0.3, -0.3, 0.3, 0.3));
        wordsInBoxes += words.size();
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(readingLetters(page, rect.adjusted(-0.3, -0.3, 0.3, 0.3), HoldsPersianLetters(box.text)),
                  lettersOf(box.text));
        QRectF printed = words.first().mm;
        for (const PdfReadBack::Word &word : words)
            printed = printed.united(word.mm);
        EXPECT_GE(printed.left(), rect.left() - 0.3);
        EXPECT_NEAR(printed.right(), rect.right(), 0.3);
        EXPECT_NEAR(printed.center().y(), rect.center().y(), 0.3);
    }
    if (cardTop == 0.0) {
        EXPECT_EQ(wordsInBoxes, page.words.size());
    }
    // The digits stand whole, and the identifier reads left to right.
    EXPECT_EQ(PdfReadBack::textIn(page, onCard(58, cardTop + 21, 80, 9)), c.sayadGroups);
    if (!c.payload.chequeDate.isEmpty()) {
        EXPECT_EQ(PdfReadBack::textIn(page, onCard(58, cardTop + 31, 80, 9)), c.date);
    }
    EXPECT_EQ(PdfReadBack::textIn(page, onCard(58, cardTop + 41, 80, 9)), c.amount);
    EXPECT_EQ(PdfReadBack::textIn(page, onCard(4, cardTop + 73, 134, 9)), c.payeeId);

    const QByteArray code = PdfReadBack::qrCodeData(pdf);
    const std::optional<SayadCardPayload> read = ReadSayadCardPayload(code);
    ASSERT_TRUE(read) << code.toStdString();
    EXPECT_EQ(*read, c.payload) << code.toStdString();
}

class PrintCardCli : public PrintReceiptCli
{
protected:
    void SetUp() override
    {
        PrintReceiptCli::SetUp();
        addSayadCheque(u"40"_qs, 1250000000, u"14030601"_qs, u"علي رضايي"_qs, u"1234567890123456"_qs, u"0012345678"_qs,
                       QVariant(), u"GPPC"_qs);
        addSayadCheque(u"41"_qs, 2500, QString(), u"شرکت پخش\nالبرز"_qs, u"9876543210987654"_qs, u"10101234567"_qs,
                       u"legal"_qs, u"IMPT"_qs);
    }

    QList<CardCase> cases() const
    {
        SqlDatabase &database = folder.database();
        return {
            {u"40"_qs,
             u"1234 5678 9012 3456"_qs,
             u"1403/06/01"_qs,
             u"1,250,000,000"_qs,
             u"مبلغ به حروف (ريال ) : يك ميليارد ودويست وپنجاه ميليون"_qs,
             u"علي رضايي"_qs,
             u"0012345678"_qs,
             PayeeIdTypeName(PayeeIdType::Natural),
             SayadReasonLabel(database, u"GPPC"_qs),
             u"چک 345640 عهده ملي"_qs,
             {u"1234567890123456"_qs, u"14030601"_qs, 1250000000, u"علي رضايي"_qs, u"0012345678"_qs, u"natural"_qs,
              u"GPPC"_qs}},
            {u"41"_qs,
             u"9876 5432 1098 7654"_qs,
             u"بدون تاريخ"_qs,
             u"2,500"_qs,
             u"مبلغ به حروف (ريال ) : دو هزاروپانصد"_qs,
             u"شرکت پخش البرز"_qs,
             u"10101234567"_qs,
             PayeeIdTypeName(PayeeIdType::Legal),
             SayadReasonLabel(database, u"IMPT"_qs),
             u"چک 345641 عهده ملي"_qs,
             {u"9876543210987654"_qs, QString(), 2500, u"شرکت پخش البرز"_qs, u"10101234567"_qs, u"legal"_qs,
              u"IMPT"_qs}},
        };
    }
};

// The card of a dated cheque whose ID type the ID's length tells, and of an
// undated one whose type is stored and whose payee is written on two lines:
// every field at its place, and its QR code read back from the page.
TEST_F(PrintCardCli, PrintsEveryFieldAtItsPlaceWithItsQrCode)
{
    for (const CardCase &c : cases()) {
        SCOPED_TRACE(c.id.toStdString());
        const CliRun run = runCli({u"print-card"_qs, u"--id"_qs, c.id, u"--pdf"_qs, pdf()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const PdfReadBack::Page page = PdfReadBack::readText(pdf());
        EXPECT_NEAR(page.mm.width(), 210, 0.5);
        EXPECT_NEAR(page.mm.height(), 297, 0.5);
        expectCard(pdf(), c);
    }
}

// The receipt of a Sayad cheque has the card under its own band, QR code and
// all; the receipt of a cheque without an identifier keeps its page as it was
// (PrintsTheReceiptWhereThePagePutsIt).
TEST_F(PrintCardCli, TheReceiptOfASayadChequeCarriesTheCard)
{
    const CardCase c = cases().first();
    const CliRun run = runReceipt({u"--id"_qs, c.id, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PdfReadBack::pageCount(pdf()), 1);
    constexpr double kReceiptBandMm = 128.5;
    expectCard(pdf(), c, kReceiptBandMm);
}

// A cheque without a Sayad identifier is refused with the reason, as is a
// cheque that is not there, and nothing is written; --id is required.
TEST_F(PrintCardCli, RefusesAChequeWithoutASayadIdentifier)
{
    const std::pair<QString, QString> refused[] = {
        {u"25"_qs, u"شناسه صياد ندارد"_qs},
        {u"99"_qs, u"در دفتر چک‌هاي صادر شده نيست"_qs},
    };
    for (const auto &[id, message] : refused) {
        SCOPED_TRACE(id.toStdString());
        const CliRun run = runCli({u"print-card"_qs, u"--id"_qs, id, u"--pdf"_qs, pdf()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"error: "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_EQ(entriesOf(folder.folder()), (QStringList{u"cheque.db"_qs, u"reports"_qs}));
    }

    const CliRun missingId = runCli({u"print-card"_qs, u"--pdf"_qs, pdf()});
    EXPECT_EQ(missingId.exitCode, 2);
    EXPECT_TRUE(missingId.err.contains(u"'print-card' needs --id"_qs)) << missingId.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    const CliRun help = runCli({u"--help"_qs});
    EXPECT_TRUE(help.out.contains(u"print-card [--program-dir DIR] --id ID (--pdf FILE | --printer NAME)"_qs));
}

} // namespace

/*
 * Tests the cheque printing path from stored layout to paper. A layout is inserted into a test
 * folder's database, and ChequeComposer::Compose fills a ReportEngine whose page setup and
 * prepared boxes are checked directly. PrintCheque then writes a PDF that PdfReadBack renders to
 * pixels, words and font runs for measuring in millimetres. Each item of the shared layout has its
 * own fill colour, so its printed box can be found on the rendered image and compared with the
 * margin plus its stored position. Other cases edit the report template on disk, vary the input's
 * ticks and font texts, and check that a failed print throws, leaves an existing file unchanged
 * and makes no new one.
 */
#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeError.h"
#include "cheque/ChequePrintRow.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"

#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/WholeFile.h"
#include "texts/TextError.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <unistd.h>

namespace {

// Largest allowed gap between a measured edge and its expected place; at 300 dpi one pixel is
// 25.4/300 ≈ 0.085 mm, so this allows about three and a half pixels.
constexpr double kTolerance = 0.3; // mm
// Resolution used when rendering for colour boxes: 300/25.4 ≈ 11.8 pixels per millimetre.
constexpr int kDpi = 300;

// Where the test layout puts every item, in millimetres, and the fill that
// shows its box on the rendered page. Every text is left aligned, so that
// its first glyph starts at the box's left edge.
struct Placement
{
    ChequeItemKind kind;
    // Millimetres from the cheque's top left, not the paper's; the page margins are added to these
    // when the printed place is expected.
    double left, top, width, height;
    // Colour code for ChequeColor::toQColor; each entry differs, so colorBox finds one item's box
    // alone.
    qint64 fill;
};
// Eight items, each in its own box. The AmountDigits width here is not the printed one, since that
// box is sized from the input's designer width.
const Placement kPlacements[] = {
    {ChequeItemKind::Date, 12, 4, 30, 6, 0xC0E0FF},
    {ChequeItemKind::Date2, 50, 4, 70, 6, 0xFFE0C0},
    {ChequeItemKind::Payee, 20, 14, 120, 6, 0xE0FFC0},
    {ChequeItemKind::AmountWords, 15, 24, 155, 6, 0xC0FFFF},
    {ChequeItemKind::AmountDigits, 118, 34, 50, 6, 0xFFC0FF},
    {ChequeItemKind::Slashes, 8, 44, 20, 5, 0xFFFFC0},
    {ChequeItemKind::PerforationAmount, 33, 44, 50, 6, 0xD0D0FF},
    {ChequeItemKind::NoErasureSentence, 90, 54, 70, 6, 0xD0FFD0},
};

// Turns a placement's colour code into the QColor that colorBox searches the rendered image for.
QColor fillColor(qint64 code)
{
    return ChequeColor::toQColor(code);
}

// Builds layout 1 with a 175 by 80 mm cheque, the size the Custom paper cases expect, using the
// bank number 11 the fixture adds. Every placement gets a left aligned, non-bold 9 point Tahoma
// font text.
ChequeDef testLayout(const QString &paperType, const QString &orientation)
{
    ChequeDef layout = ChequeTestFolder::newLayout(1, 11, 175, 80);
    layout.paper_type = paperType;
    layout.paper_orientation = orientation;
    for (const Placement &p : kPlacements)
        layout.item(p.kind) = ChequeItem{p.left, p.top, p.width, p.height, p.fill, u"Tahoma,9,n,L,0"_qs};
    return layout;
}

// The input every test prints unless it changes fields: 1,500,000 with its words, date 14030512,
// payee PAYEE and all three option ticks on.
ChequePrintInput chequeInput()
{
    ChequePrintInput input;
    input.layoutId = 1;
    input.amount = 1500000;
    input.amountWords = ChequeTexts::DesignerAmountWords(1500000);
    input.date = u"14030512"_qs;
    input.dateWords = ChequeTexts::DesignerDateWords(input.date, false, false, false, false);
    input.payee = u"PAYEE"_qs;
    input.slashes = input.perforation = input.noErasure = true;
    // The designer widths match the 50 mm and 155 mm of the AmountDigits and AmountWords
    // placements; the digits box is printed at this width, not the layout's.
    input.amountDigitsWidth = DesignerMetrics::pixelsOf(50);
    input.amountWordsWidth = DesignerMetrics::pixelsOf(155);
    input.amountWordsFont = ItemFont{u"Tahoma"_qs, 9, false, VisualSide::Left, 0};
    return input;
}

class ChequeComposerTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so every print in it uses the registered
    // substitutions.
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    // Adds bank 11, the number testLayout passes to newLayout along with layout id 1.
    void SetUp() override { folder.addBank(11, u"ملي"_qs); }

    // The prepared page's box of that name; null when it is not printed.
    static const ReportTextBox *preparedBox(const ReportEngine &engine, const QString &name)
    {
        // Only the first prepared page is searched; get_if yields null for items that are not text
        // boxes, so they are skipped.
        for (const ReportItem &item : engine.preparedPages().first().items) {
            const auto *box = std::get_if<ReportTextBox>(&item);
            if (box && box->name() == name)
                return box;
        }
        // Null when the box is absent from the prepared page; PrintedTexts turns this into "(not
        // printed)".
        return nullptr;
    }

    QString pdfPath() const { return folder.path(u"cheque.pdf"_qs); }

    ChequeTestFolder folder;
};

struct PaperCase
{
    const char16_t *paperType;
    const char16_t *orientation;
    QSizeF paper;
    // Expected margins in millimetres; the bottom margin is not checked.
    double leftMargin, rightMargin, topMargin;
};

TEST_F(ChequeComposerTest, EveryItemLandsAtTheMarginPlusItsMillimetres)
{
    // On A4 portrait the 175 mm cheque is centred across: (210−175)/2 = 17.5 on each side. On A4
    // landscape it sits at the right edge, 297−175 = 122 on the left, and is centred down:
    // (210−80)/2 = 65. Custom paper is the cheque's own 175 by 80 with no margins, for "l" too.
    const PaperCase cases[] = {
        {u"A4", u"p", {210, 297}, 17.5, 17.5, 0},
        {u"A4", u"l", {297, 210}, 122, 0, 65},
        {u"Custom", u"p", {175, 80}, 0, 0, 0},
        {u"Custom", u"l", {175, 80}, 0, 0, 0},
        // Only "Custom" is the cheque's size, and only "l" is landscape.
        {u"a4", u"L", {210, 297}, 17.5, 17.5, 0},
        {u"custom", u"l", {297, 210}, 122, 0, 65},
    };
    for (const PaperCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.paperType).toStdString() + "/"
                     + QString::fromUtf16(c.orientation).toStdString());
        // The previous case's PDF and layout row are removed first, so the readback and the insert
        // of layout 1 start from nothing.
        QFile::remove(pdfPath());
        SqlQuery clear(folder.database());
        clear.prepare(u"delete from cheque_def"_qs);
        clear.exec();
        ChequeDefTable::Insert(folder.database(),
                               testLayout(QString::fromUtf16(c.paperType), QString::fromUtf16(c.orientation)));
        const ChequePrintInput input = chequeInput();

        // The page the engine was given.
        ReportEngine engine;
        // The filled engine is checked before anything is printed.
        ChequeComposer::Compose(engine, folder.database(), folder.reportsFolder(), input);
        const ReportPage &page = engine.page(u"Page1"_qs);
        EXPECT_DOUBLE_EQ(page.paperWidth(), c.paper.width());
        EXPECT_DOUBLE_EQ(page.paperHeight(), c.paper.height());
        EXPECT_DOUBLE_EQ(page.leftMargin(), c.leftMargin);
        EXPECT_DOUBLE_EQ(page.rightMargin(), c.rightMargin);
        EXPECT_DOUBLE_EQ(page.topMargin(), c.topMargin);
        // The band is the cheque's 80 mm height times 3.77953. The same factor turns every
        // expected engine position below from millimetres.
        EXPECT_DOUBLE_EQ(engine.band(u"MasterData1"_qs).height(), 80 * 3.77953);
        const ReportTextBox *vajh = preparedBox(engine, u"vajh"_qs);
        ASSERT_TRUE(vajh);
        // Payee at 20, 14 mm: on A4 portrait its left is (17.5 + 20) × 3.77953 ≈ 141.73.
        EXPECT_NEAR(vajh->left(), (c.leftMargin + 20) * 3.77953, 1e-9);
        EXPECT_NEAR(vajh->top(), (c.topMargin + 14) * 3.77953, 1e-9);

        // The paper.
        PrintCheque(folder.database(), folder.reportsFolder(), input, ChequeOutput::toPdf(pdfPath()));
        const PdfReadBack::Page text = PdfReadBack::readText(pdfPath());
        // The PDF page size must be within half a millimetre of the expected paper.
        EXPECT_NEAR(text.mm.width(), c.paper.width(), 0.5);
        EXPECT_NEAR(text.mm.height(), c.paper.height(), 0.5);
        const QImage pixels = PdfReadBack::render(pdfPath(), kDpi);
        ASSERT_FALSE(pixels.isNull());

        for (const Placement &p : kPlacements) {
            const QString name = ChequeItemNamesOf(p.kind).templateBox.toString();
            SCOPED_TRACE(name.toStdString());
            // The digits box width comes from the input's designer width, divided by the same
            // factor to get millimetres, not from the placement.
            const double width = p.kind == ChequeItemKind::AmountDigits ? input.amountDigitsWidth / 3.77953 : p.width;
            const QRectF expected(c.leftMargin + p.left, c.topMargin + p.top, width, p.height);

            // A colour absent from the image means the item was not printed, and the ASSERT stops
            // this case.
            const std::optional<QRectF> box = PdfReadBack::colorBox(pixels, fillColor(p.fill), kDpi);
            ASSERT_TRUE(box);
            EXPECT_NEAR(box->left(), expected.left(), kTolerance);
            EXPECT_NEAR(box->top(), expected.top(), kTolerance);
            EXPECT_NEAR(box->width(), expected.width(), kTolerance);
            EXPECT_NEAR(box->height(), expected.height(), kTolerance);

            // The text starts at the box's left edge.
            const QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(text, expected.adjusted(-2, -1, 2, 1));
            ASSERT_FALSE(words.isEmpty());
            // Left aligned text: the first word's left edge must sit at the box's left within the
            // tolerance.
            EXPECT_NEAR(words.first().mm.left(), expected.left(), kTolerance);
        }
        EXPECT_EQ(PdfReadBack::textIn(text, QRectF(c.leftMargin + 12, c.topMargin + 4, 30, 6)), u"1403/05/12");
        EXPECT_EQ(PdfReadBack::textIn(text, QRectF(c.leftMargin + 118, c.topMargin + 34, 50, 6)), u"1,500,000***/");
        EXPECT_EQ(PdfReadBack::textIn(text, QRectF(c.leftMargin + 33, c.topMargin + 44, 50, 6)), u"1,500,000 RLS");
        EXPECT_EQ(PdfReadBack::textIn(text, QRectF(c.leftMargin + 8, c.topMargin + 44, 20, 5)), u"////////");
        // The payee box is checked for containing PAYEE rather than for equal text.
        EXPECT_TRUE(PdfReadBack::textIn(text, QRectF(c.leftMargin + 20, c.topMargin + 14, 120, 6)).contains(u"PAYEE"));
    }
}

TEST_F(ChequeComposerTest, OptionBoxesDecideWhatIsPrinted)
{
    // In each case the stored visibility flags and the input ticks disagree, so the result shows
    // which one decides.
    struct Case
    {
        bool stored;
        bool ticked;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ticked);
        SqlQuery clear(folder.database());
        clear.prepare(u"delete from cheque_def"_qs);
        clear.exec();
        ChequeDef layout = testLayout(u"A4"_qs, u"p"_qs);
        layout.havale_visible = layout.perfraj_visible = layout.ghalam_visible = c.stored;
        ChequeDefTable::Insert(folder.database(), layout);
        ChequePrintInput input = chequeInput();
        input.slashes = input.perforation = input.noErasure = c.ticked;

        PrintCheque(folder.database(), folder.reportsFolder(), input, ChequeOutput::toPdf(pdfPath()));
        // 100 dpi is enough here, since only whether each colour appears is checked, not where.
        const QImage pixels = PdfReadBack::render(pdfPath(), 100);
        for (const Placement &p : kPlacements) {
            const bool optional = p.kind == ChequeItemKind::Slashes || p.kind == ChequeItemKind::PerforationAmount
                || p.kind == ChequeItemKind::NoErasureSentence;
            // Fixed items always print; the three optional ones print exactly when the input ticks
            // them, whatever the stored flags say.
            EXPECT_EQ(PdfReadBack::colorBox(pixels, fillColor(p.fill), 100).has_value(), !optional || c.ticked)
                << ChequeItemNamesOf(p.kind).templateBox.toString().toStdString();
        }
        // pdftotext with "-" writes the text to standard output, which is read here as UTF-8.
        const QString text = QString::fromUtf8(PdfReadBack::run(u"pdftotext"_qs, {pdfPath(), u"-"_qs}));
        EXPECT_EQ(text.contains(u"RLS"), c.ticked);
        EXPECT_EQ(text.contains(u"////////"), c.ticked);
    }
}

// The texts handed to the page for the edge cases of a cheque.
TEST_F(ChequeComposerTest, PrintedTexts)
{
    // One landscape A4 layout serves every textOf call. Each call composes afresh and returns the
    // named box's text or the marker.
    ChequeDefTable::Insert(folder.database(), testLayout(u"A4"_qs, u"l"_qs));
    const auto textOf = [this](const ChequePrintInput &input, const QString &box) {
        ReportEngine engine;
        ChequeComposer::Compose(engine, folder.database(), folder.reportsFolder(), input);
        const ReportTextBox *printed = preparedBox(engine, box);
        return printed ? printed->text() : u"(not printed)"_qs;
    };

    ChequePrintInput undated = chequeInput();
    undated.amount = 0;
    undated.amountWords = ChequeTexts::DesignerAmountWords(0);
    undated.date.clear();
    undated.dateWords.clear();
    // Same form as the toman-off text below, with the zero amount's words empty, which leaves only
    // the leading space before the suffix.
    EXPECT_EQ(textOf(undated, u"amount_farsi"_qs), u" ريال تمام/****");
    EXPECT_EQ(textOf(undated, u"amount"_qs), u"0***/");
    EXPECT_EQ(textOf(undated, u"perfraj"_qs), u"0 RLS");
    // An empty date gives empty text, not a placeholder; the box is still printed, since a missing
    // box would give "(not printed)".
    EXPECT_EQ(textOf(undated, u"date_num"_qs), QString());
    EXPECT_EQ(textOf(undated, u"date_farsi"_qs), QString());

    ChequePrintInput toman = chequeInput();
    toman.toman = true;
    const QString words = ChequeTexts::DesignerAmountWords(1500000);
    // With toman set, the words add the toman equivalent at a tenth of the amount: 1,500,000 rials
    // brings in the words of 150,000.
    EXPECT_EQ(textOf(toman, u"amount_farsi"_qs),
              words + u" ريال معادل "_qs + ChequeTexts::DesignerAmountWords(150000) + u" تومان تمام/****"_qs);
    toman.toman = false;
    EXPECT_EQ(textOf(toman, u"amount_farsi"_qs), words + u" ريال تمام/****"_qs);

    // A box narrower than the first word: the words start on the second line.
    ChequePrintInput narrow = chequeInput();
    // Five designer units is narrower than any first word, so the wrapped words open with a line
    // break.
    narrow.amountWordsWidth = 5;
    EXPECT_TRUE(textOf(narrow, u"amount_farsi"_qs).startsWith(u"\r\n"));
    EXPECT_EQ(textOf(narrow, u"ghalam"_qs), u"چک فاقد هر گونه قلم خوردگي است");
    EXPECT_EQ(textOf(narrow, u"vajh"_qs), u"PAYEE***/");
}

// The font text of an item sets its side, size and bold state on the paper;
// the date stands in the middle of its box from top to bottom and the amount
// at its top, whatever the template says.
TEST_F(ChequeComposerTest, FontTextsAndVerticalPlacesOnThePaper)
{
    // The template's own vertical places are the other way round, so that
    // only the composer can put the texts where they belong.
    {
        // The template is edited on disk before printing; the file closes when the block ends, so
        // the print reads the edited version.
        QFile file(ChequeComposer::TemplatePath(folder.reportsFolder()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        // The capture keeps everything up to vAlign=" so only the value is swapped; [^>]* keeps
        // the match inside the one element's opening tag.
        static const QRegularExpression dateBox(uR"((<text name="date_num"[^>]*vAlign=")center")"_qs);
        static const QRegularExpression amountBox(uR"((<text name="amount"[^>]*vAlign=")top")"_qs);
        // Stops if the template lacks these attributes, since the swap would otherwise change
        // nothing and the test would prove nothing.
        ASSERT_TRUE(xml.contains(dateBox) && xml.contains(amountBox));
        xml.replace(dateBox, u"\\1top\""_qs).replace(amountBox, u"\\1center\""_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }

    struct Case
    {
        ChequeItemKind kind;
        QRectF box; // mm; the amount's width is the designer's width of its box
        // Font text as stored: name, points, y or n for bold, then L, R or C for the side, then a
        // last field.
        const char16_t *font;
        Qt::Alignment place;
        int size;
        bool bold;
    };
    // Every template box is bold and 8 points; the amount and the perforation
    // amount stand at the left there, the others at the right.
    const Case cases[] = {
        {ChequeItemKind::Date, {12, 4, 30, 20}, u"Tahoma,9,n,C,0", Qt::AlignHCenter | Qt::AlignVCenter, 9, false},
        {ChequeItemKind::AmountDigits, {118, 4, 50, 20}, u"Tahoma,9,n,R,0", Qt::AlignRight | Qt::AlignTop, 9, false},
        {ChequeItemKind::Payee, {20, 26, 120, 20}, u"Tahoma,12,y,L,0", Qt::AlignLeft | Qt::AlignTop, 12, true},
        {ChequeItemKind::PerforationAmount,
         {10, 48, 60, 26},
         u"Tahoma,16,y,R,0",
         Qt::AlignRight | Qt::AlignTop,
         16,
         true},
        {ChequeItemKind::Slashes, {100, 48, 30, 20}, u"Tahoma,10,n,C,0", Qt::AlignHCenter | Qt::AlignTop, 10, false},
    };
    ChequeDef layout = testLayout(u"Custom"_qs, u"p"_qs);
    // Raised to 120 mm so the Persian items moved below, reaching down to 106 + 8 = 114 mm, still
    // lie within the cheque.
    layout.height = 120;
    for (const Case &c : cases) {
        // Each case's box replaces its item, with kNoColor in the fill field.
        layout.item(c.kind) = ChequeItem{c.box.left(),   c.box.top(),           c.box.width(),
                                         c.box.height(), ChequeColor::kNoColor, QString::fromUtf16(c.font)};
    }
    // The Persian items out of the way, below.
    layout.item(ChequeItemKind::Date2) = ChequeItem{90, 96, 70, 6, ChequeColor::kNoColor, u"Tahoma,9,n,R,0"_qs};
    layout.item(ChequeItemKind::NoErasureSentence) =
        ChequeItem{10, 96, 70, 6, ChequeColor::kNoColor, u"Tahoma,9,n,R,0"_qs};
    layout.item(ChequeItemKind::AmountWords) = ChequeItem{15, 106, 155, 8, ChequeColor::kNoColor, u"Tahoma,9,n,R,0"_qs};
    ChequeDefTable::Insert(folder.database(), layout);
    PrintCheque(folder.database(), folder.reportsFolder(), chequeInput(), ChequeOutput::toPdf(pdfPath()));

    const PdfReadBack::Page page = PdfReadBack::readText(pdfPath());
    const QList<PdfReadBack::FontRun> runs = PdfReadBack::fontRuns(pdfPath());
    ASSERT_FALSE(runs.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(ChequeItemNamesOf(c.kind).templateBox.toString().toStdString());
        const QList<PdfReadBack::Word> words = PdfReadBack::wordsIn(page, c.box);
        ASSERT_FALSE(words.isEmpty());
        // The union of all words' rectangles is the text's extent, so a text of several words is
        // measured as one block.
        QRectF text = words.first().mm;
        for (const PdfReadBack::Word &word : words)
            text |= word.mm;

        // Left and right sides compare the matching edge, a centred side compares midpoints, each
        // within half a millimetre.
        if (c.place & Qt::AlignLeft)
            EXPECT_NEAR(text.left(), c.box.left(), 0.5);
        else if (c.place & Qt::AlignRight)
            EXPECT_NEAR(text.right(), c.box.right(), 0.5);
        else
            EXPECT_NEAR(text.center().x(), c.box.center().x(), 0.5);
        // The line's own height lies between the box's top and the words'
        // tops, so a text at the top stands well above the middle.
        if (c.place & Qt::AlignTop) {
            // For the 20 mm high amount box from 4 to 24 mm, a top placed text must have its
            // middle above 14 − 3 = 11 mm.
            EXPECT_GT(text.top(), c.box.top() - 0.3);
            EXPECT_LT(text.center().y(), c.box.center().y() - 3.0);
        } else {
            // The centred date in its 4 to 24 mm box must have its middle at 14 mm, give or take
            // 1.
            EXPECT_NEAR(text.center().y(), c.box.center().y(), 1.0);
        }

        // Every run of the box (a digit run and a Latin run may take fonts
        // of their own) has the size and the weight of the font text.
        int found = 0;
        // A run counts for a box when the run's centre lies inside it; the case boxes do not
        // overlap, so no run is counted for two boxes.
        for (const PdfReadBack::FontRun &run : runs) {
            if (!c.box.contains(run.mm.center()))
                continue;
            ++found;
            EXPECT_EQ(run.points, c.size) << run.text.toStdString();
            EXPECT_EQ(run.bold, c.bold) << run.text.toStdString();
        }
        // At least one run per box, so a box with no runs found cannot pass its size and weight
        // checks unchecked.
        EXPECT_GT(found, 0);
    }
}

// "No colour" is no fill behind a box and black for its text.
TEST_F(ChequeComposerTest, NoColourPrintsBlackTextWithoutFill)
{
    ChequeDef layout = testLayout(u"Custom"_qs, u"p"_qs);
    // Moved to 64 to 72 mm, below every other placement, so nothing else prints inside the
    // measured area.
    layout.item(ChequeItemKind::Date) = ChequeItem{10, 64, 40, 8, ChequeColor::kNoColor, u"Tahoma,14,y,L,536870911"_qs};
    ChequeDefTable::Insert(folder.database(), layout);
    PrintCheque(folder.database(), folder.reportsFolder(), chequeInput(), ChequeOutput::toPdf(pdfPath()));

    const QImage pixels = PdfReadBack::render(pdfPath(), kDpi);
    const double pixelsPerMm = kDpi / 25.4;
    // Custom paper has no margins, so the item's millimetres are page millimetres; at 300 dpi 10
    // mm is about 118 pixels.
    const QRect box = QRectF(10 * pixelsPerMm, 64 * pixelsPerMm, 40 * pixelsPerMm, 8 * pixelsPerMm).toRect();
    int black = 0, other = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            // Alpha is masked off so only the colour decides.
            const QRgb pixel = pixels.pixel(x, y) & 0xFFFFFF;
            if (pixel == 0)
                ++black;
            else if (pixel != 0xFFFFFF)
                ++other;
        }
    }
    // Enough pure black pixels show the text is black, and no other non-white pixel shows there is
    // no fill behind it.
    EXPECT_GT(black, 100);
    EXPECT_EQ(other, 0);
}

// A cheque that cannot be composed prints nothing and leaves a file that was
// there as it was.
class ChequeComposerFailure : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, like the fixture above.
    static void SetUpTestSuite() { registerFontSubstitutions(); }
};

TEST_F(ChequeComposerFailure, PrintsNothing)
{
    // The template of the case's fresh program folder, the newest one made.
    const auto freshTemplate = [] { return ChequeComposer::TemplatePath(ProgramFolder() + u"reports/"_qs); };
    // Removes the ghalam element from the fresh template. The non-greedy match with
    // DotMatchesEverythingOption spans lines but stops at that element's own closing tag.
    const auto withoutNoErasureSentence = [&] {
        const QString path = freshTemplate();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        static const QRegularExpression noErasureBox(uR"(<text name="ghalam".*?</text>)"_qs,
                                                     QRegularExpression::DotMatchesEverythingOption);
        ASSERT_TRUE(xml.contains(noErasureBox));
        xml.remove(noErasureBox);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    };
    // arrange spoils the layout, the input or the files before printing; check receives whatever
    // the print threw.
    struct Case
    {
        const char *name;
        std::function<void(ChequeDef &, ChequePrintInput &)> arrange;
        std::function<void(const std::exception &)> check;
    };
    const Case cases[] = {
        {"font text without its colour",
         [](ChequeDef &layout, ChequePrintInput &) { layout.item(ChequeItemKind::Payee).font = u"Tahoma,10,y,R"_qs; },
         [](const std::exception &e) { EXPECT_TRUE(dynamic_cast<const InvalidNumberError *>(&e)); }},
        {"unknown layout", [](ChequeDef &, ChequePrintInput &input) { input.layoutId = 99; },
         [](const std::exception &e) {
             // Layout 99 is never inserted, so the lookup fails with kChequeLayoutMissing.
             const auto *error = dynamic_cast<const ChequeError *>(&e);
             ASSERT_TRUE(error);
             EXPECT_EQ(error->message(), kChequeLayoutMissing);
         }},
        {"missing template", [&](ChequeDef &, ChequePrintInput &) { ASSERT_TRUE(QFile::remove(freshTemplate())); },
         [](const std::exception &e) { EXPECT_TRUE(dynamic_cast<const ReportError *>(&e)); }},
        {"template without the ghalam box", [&](ChequeDef &, ChequePrintInput &) { withoutNoErasureSentence(); },
         [](const std::exception &e) {
             const auto *error = dynamic_cast<const ReportError *>(&e);
             ASSERT_TRUE(error);
             EXPECT_TRUE(error->message().contains(u"ghalam"));
         }},
        // Stored layouts that cannot be printed are refused, not printed blank
        // or on some default paper.
        {"custom paper of zero size",
         [](ChequeDef &layout, ChequePrintInput &) { layout.paper_type = u"Custom"_qs, layout.width = 0; },
         [](const std::exception &e) { EXPECT_TRUE(dynamic_cast<const ChequeLayoutError *>(&e)); }},
        {"font of 0 points",
         [](ChequeDef &layout, ChequePrintInput &) {
             layout.item(ChequeItemKind::AmountWords).font = u"Tahoma,0,n,L,0"_qs;
         },
         [](const std::exception &e) {
             const auto *error = dynamic_cast<const ChequeLayoutError *>(&e);
             ASSERT_TRUE(error);
             // The message must name mablag_font, the field stored for the amount words' font.
             EXPECT_TRUE(error->message().contains(u"mablag_font"));
         }},
        {"item of negative width",
         [](ChequeDef &layout, ChequePrintInput &) { layout.item(ChequeItemKind::Payee).width = -5; },
         [](const std::exception &e) { EXPECT_TRUE(dynamic_cast<const ChequeLayoutError *>(&e)); }},
        // A disk that fills up while the PDF is written.
        {"full disk",
         [](ChequeDef &, ChequePrintInput &) {
             // Replaces the writes of WholeFile. A static counter makes every second call fail
             // with ENOSPC, and the other calls write at most 512 bytes, so the PDF is cut off
             // partway. The counter is never reset, so it runs on through both prints of this
             // case.
             WholeFileTesting::setCalls({[](int fd, const void *data, size_t size) -> ssize_t {
                                             static int calls = 0;
                                             if (++calls % 2 == 0) {
                                                 errno = ENOSPC;
                                                 return -1;
                                             }
                                             return ::write(fd, data, std::min<size_t>(size, 512));
                                         },
                                         {}});
         },
         [](const std::exception &e) {
             const auto *error = dynamic_cast<const ReportError *>(&e);
             ASSERT_TRUE(error);
             EXPECT_TRUE(error->message().contains(u"No space left on device")) << error->message().toStdString();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the write hook when each case ends, even when an assertion returns early, so
        // later cases and tests write normally.
        const auto restoreDisk = qScopeGuard([] { WholeFileTesting::setCalls({}); });
        // Each case gets a fresh folder and template, so a template removed or edited by one case
        // does not reach the next.
        ChequeTestFolder fresh;
        fresh.addBank(11, u"ملي"_qs);
        ChequeDef layout = testLayout(u"A4"_qs, u"p"_qs);
        ChequePrintInput input = chequeInput();
        c.arrange(layout, input);
        ChequeDefTable::Insert(fresh.database(), layout);

        // A file already at the destination, holding "old", must survive the failed print
        // unchanged.
        const QString kept = fresh.path(u"kept.pdf"_qs);
        {
            QFile old(kept);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        bool thrown = false;
        try {
            PrintCheque(fresh.database(), fresh.reportsFolder(), input, ChequeOutput::toPdf(kept));
        } catch (const std::exception &error) {
            thrown = true;
            c.check(error);
        }
        EXPECT_TRUE(thrown);
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        // Hidden files are listed too, so a leftover temporary PDF would show up beside kept.pdf.
        EXPECT_EQ(QDir(fresh.folder()).entryList({u"*.pdf"_qs}, QDir::Files | QDir::Hidden),
                  QStringList{u"kept.pdf"_qs});

        // And the fresh file is not made at all.
        EXPECT_THROW(
            PrintCheque(fresh.database(), fresh.reportsFolder(), input, ChequeOutput::toPdf(fresh.path(u"new.pdf"_qs))),
            std::exception);
        // The second print, to a path where no file exists, must fail the same way and leave no
        // file there.
        EXPECT_FALSE(QFile::exists(fresh.path(u"new.pdf"_qs)));
    }
}

TEST_F(ChequeComposerTest, AnUnknownPrinterIsAnError)
{
    ChequeDefTable::Insert(folder.database(), testLayout(u"A4"_qs, u"p"_qs));
    try {
        // A printer name that does not exist must raise ChequeError naming it; any other exception
        // type escapes this catch and fails the test.
        PrintCheque(folder.database(), folder.reportsFolder(), chequeInput(),
                    ChequeOutput::toPrinter(u"no-such-printer-here"_qs));
        FAIL() << "an unknown printer must fail";
    } catch (const ChequeError &error) {
        EXPECT_TRUE(error.message().contains(u"no-such-printer-here"));
    }
}

} // namespace

/*
 * Prints small report templates to PDF, either by export or through a QPrinter writing PDF, and
 * reads the pages back with PdfPageText to check in millimetres where and what each text box
 * printed. The fixture exports each engine to a fresh numbered file in its temporary folder. The
 * marker helpers place three boxes in millimetres and check each against the sides its alignment
 * names. Each test keeps the same order: load the template, set paper, margins, geometry, data and
 * hooks on the engine, then print and compare page size, word extents and read-back text.
 */
#include "PdfPageText.h"

#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportUnits.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Text placed by the engine lands where asked to well within this; the
// cheque forms need a few tenths of a millimetre.
constexpr double kToleranceMm = 0.05;
// pdftotext reads the page size from whole points.
constexpr double kPageToleranceMm = 0.2;

using ReportUnits::fromMm;

// Turns a rectangle given in millimetres into report units by passing each of its four numbers
// through fromMm on its own.
QRectF unitsFromMm(double left, double top, double width, double height)
{
    return QRectF(fromMm(left), fromMm(top), fromMm(width), fromMm(height));
}

// Markers in DejaVu Sans, whose ascent and descent Qt and poppler read
// alike, so that a word's box is the line box the engine laid out.
const QByteArray kMarkerTemplate = R"(<report>
  <page name="Page1" paper="A4">
    <band name="MasterData1" kind="masterData" height="10">
      <text name="tl" font="DejaVu Sans" fontSize="10" hAlign="left" vAlign="top" wordWrap="false" rightToLeft="false">TL</text>
      <text name="br" font="DejaVu Sans" fontSize="10" hAlign="right" vAlign="bottom" wordWrap="false" rightToLeft="false">BR</text>
      <text name="cc" font="DejaVu Sans" fontSize="10" hAlign="center" vAlign="center" wordWrap="false" rightToLeft="false">CC</text>
    </band>
  </page>
</report>)";

// One marker box of kMarkerTemplate, named as in the template; the check expects the marker's
// name, upper-cased, as the word printed in it.
struct Marker
{
    QString name;
    QRectF boxMm; // from the band's corner
};

const Marker kMarkers[] = {
    {u"tl"_qs, {10, 23, 40, 8}},
    {u"br"_qs, {60, 40, 50, 10}},
    {u"cc"_qs, {20, 55, 30, 12}},
};

// Sets each marker's geometry in report units on the loaded engine; textBox throws ReportError for
// a name the template lacks, so this must run after a template holding all three markers is
// loaded.
void placeMarkers(ReportEngine &engine)
{
    for (const Marker &marker : kMarkers) {
        ReportTextBox &box = engine.textBox(marker.name);
        box.setLeft(fromMm(marker.boxMm.left()));
        box.setTop(fromMm(marker.boxMm.top()));
        box.setWidth(fromMm(marker.boxMm.width()));
        box.setHeight(fromMm(marker.boxMm.height()));
    }
}

// Each marker's text stands against the sides its alignment names, in a box
// whose corner is the band's corner (the margins) plus the box's position.
void expectMarkersAt(const PdfPageText &page, QPointF bandCornerMm)
{
    for (const Marker &marker : kMarkers) {
        SCOPED_TRACE(marker.name.toStdString());
        // Shifting by the band corner gives the box in page millimetres: tl at margins 17.5 and 0
        // becomes a box from 27.5, 23 mm, 40 wide and 8 high.
        const QRectF box = marker.boxMm.translated(bandCornerMm);
        const QRectF text = page.extentIn(box);
        ASSERT_FALSE(text.isNull()) << "nothing printed in the box";
        EXPECT_EQ(page.textIn(box, false), marker.name.toUpper());
        if (marker.name == u"tl") {
            EXPECT_NEAR(text.left(), box.left(), kToleranceMm);
            EXPECT_NEAR(text.top(), box.top(), kToleranceMm);
        } else if (marker.name == u"br") {
            EXPECT_NEAR(text.right(), box.right(), kToleranceMm);
            EXPECT_NEAR(text.bottom(), box.bottom(), kToleranceMm);
        } else {
            EXPECT_NEAR(text.center().x(), box.center().x(), kToleranceMm);
            EXPECT_NEAR(text.center().y(), box.center().y(), kToleranceMm);
        }
    }
}

class ReportPrintTest : public ::testing::Test
{
protected:
    // Registers the font substitutions once for the whole suite, before any test lays out text.
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    // Exports to a new numbered file and returns its pages as read back; the counter keeps the
    // loop cases of one test from reading an earlier export. The folder and its files go when the
    // fixture is destroyed, after each test.
    QList<PdfPageText> printToPdf(ReportEngine &engine)
    {
        const QString path = m_dir.filePath(QStringLiteral("report%1.pdf").arg(++m_files));
        engine.exportToPdf(path);
        return PdfPageText::read(path);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

// The page set up as the cheque composer does it: paper, orientation,
// margins, then the boxes at millimetre positions in report units.
TEST_F(ReportPrintTest, BoxesLandAtMarginPlusPosition)
{
    // One paper setup: customMm is used only for custom paper, sheetMm is the page size the PDF
    // must show, and the left and top of marginsMm are the band corner the markers are measured
    // from.
    struct Case
    {
        const char *what;
        ReportPaperKind kind;
        ReportOrientation orientation;
        QSizeF customMm;
        QMarginsF marginsMm; // left, top, right, bottom
        QSizeF sheetMm;
    };
    // The A4 landscape margins place a 175 by 80 mm area flush right and centred in height: 297 -
    // 175 = 122 and (210 - 80) / 2 = 65, the same placement the cheque test uses.
    const Case cases[] = {
        {"A4 portrait", ReportPaperKind::A4, ReportOrientation::Portrait, {}, {17.5, 0, 17.5, 0}, {210, 297}},
        {"A4 landscape", ReportPaperKind::A4, ReportOrientation::Landscape, {}, {122, 65, 0, 0}, {297, 210}},
        {"custom", ReportPaperKind::Custom, ReportOrientation::Landscape, {175, 80}, {0, 0, 0, 0}, {175, 80}},
        {"custom portrait", ReportPaperKind::Custom, ReportOrientation::Portrait, {175, 80}, {}, {175, 80}},
        {"custom, fractional margins",
         ReportPaperKind::Custom,
         ReportOrientation::Portrait,
         {190.5, 95},
         {5.5, 7.25, 3, 1},
         {190.5, 95}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportEngine engine;
        engine.loadFromXml(kMarkerTemplate, u"markers.fr3"_qs);
        ReportPage &page = engine.page(u"Page1"_qs);
        page.setPaperKind(c.kind);
        // The orientation is set before the custom size; set the other way round, a later change
        // of orientation exchanges width and height, as the paper test in ReportTemplateTest
        // shows.
        page.setOrientation(c.orientation);
        if (c.kind == ReportPaperKind::Custom) {
            page.setPaperWidth(c.customMm.width());
            page.setPaperHeight(c.customMm.height());
        }
        page.setLeftMargin(c.marginsMm.left());
        page.setTopMargin(c.marginsMm.top());
        page.setRightMargin(c.marginsMm.right());
        page.setBottomMargin(c.marginsMm.bottom());
        // The band is raised to 70 mm so that all three markers lie inside it; the lowest, cc,
        // ends at 55 + 12 = 67 mm.
        engine.band(u"MasterData1"_qs).setHeight(fromMm(70));
        placeMarkers(engine);
        // One data row makes the master data band print once, so each marker appears on the page
        // exactly once.
        engine.dataSet() = ReportDataSet({u"any"_qs});
        engine.dataSet().addRow({u"x"_qs});

        const QList<PdfPageText> pdf = printToPdf(engine);
        ASSERT_EQ(pdf.size(), 1);
        EXPECT_NEAR(pdf[0].sizeMm().width(), c.sheetMm.width(), kPageToleranceMm);
        EXPECT_NEAR(pdf[0].sizeMm().height(), c.sheetMm.height(), kPageToleranceMm);
        // Only the left and top margins place the band corner; the right and bottom margins never
        // enter the expected positions.
        expectMarkersAt(pdf[0], QPointF(c.marginsMm.left(), c.marginsMm.top()));
    }
}

// Printing through a QPrinter, as on a real printer, places the items as the
// PDF export does, each sheet on its own paper.
TEST_F(ReportPrintTest, PrinterGetsEachSheetOnItsOwnPaper)
{
    // Inserts a second page on custom 175 by 80 mm paper with 3 and 4 mm margins just before the
    // closing tag of the marker template.
    QByteArray twoPages = kMarkerTemplate;
    twoPages.replace("</report>",
                     R"(<page name="Page2" paper="custom" width="175" height="80" leftMargin="3" topMargin="4">
      <band name="Band2" kind="masterData" height="100">
        <text name="p2" left="37.7953" top="18.89765" width="200" height="30" font="DejaVu Sans" fontSize="9"
              hAlign="left" vAlign="top" rightToLeft="false">P2</text>
      </band></page></report>)");
    ReportEngine engine;
    engine.loadFromXml(twoPages, u"two.fr3"_qs);
    // setMargins takes left, top, right, bottom, so the first page's band corner is at 12, 8 mm.
    engine.page(u"Page1"_qs).setMargins(QMarginsF(12, 8, 12, 10));
    placeMarkers(engine);
    engine.dataSet() = ReportDataSet({u"any"_qs});
    engine.dataSet().addRow({u"x"_qs});

    const QString path = m_dir.filePath(u"printer.pdf"_qs);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The printer's own 20 mm margins differ from the report's, so the checks below show the items
    // keep the page's margins rather than the printer's.
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    engine.print(printer);

    const QList<PdfPageText> pdf = PdfPageText::read(path);
    ASSERT_EQ(pdf.size(), 2);
    // The first sheet stays A4 portrait while the second keeps its custom size, so the paper is
    // set anew for each sheet.
    EXPECT_NEAR(pdf[0].sizeMm().width(), 210, kPageToleranceMm);
    EXPECT_NEAR(pdf[0].sizeMm().height(), 297, kPageToleranceMm);
    expectMarkersAt(pdf[0], QPointF(12, 8));
    EXPECT_NEAR(pdf[1].sizeMm().width(), 175, kPageToleranceMm);
    EXPECT_NEAR(pdf[1].sizeMm().height(), 80, kPageToleranceMm);
    // The template gives p2 a left of 37.7953 and a top of 18.89765 report units; the expected 10
    // and 5 mm beyond the page's 3 and 4 mm margins follow from those numbers.
    const QRectF p2 = pdf[1].extentIn(QRectF(0, 0, 175, 80));
    EXPECT_NEAR(p2.left(), 3 + 10, kToleranceMm);
    EXPECT_NEAR(p2.top(), 4 + 5, kToleranceMm);
}

// Left, right and centre are the sides seen on the page, for text that reads
// right to left as for text that reads left to right; the Persian text is
// shaped (its letters join) and reads back as it was given.
TEST_F(ReportPrintTest, AlignmentIsTheSideSeenOnThePage)
{
    const QString words = u"سلام دنيا"_qs;
    struct Case
    {
        ReportHAlign align;
        bool rightToLeft;
    };
    const Case cases[] = {
        {ReportHAlign::Left, true},  {ReportHAlign::Right, true},  {ReportHAlign::Center, true},
        {ReportHAlign::Left, false}, {ReportHAlign::Right, false}, {ReportHAlign::Center, false},
    };
    // One title band holds six boxes with the same words, one per case; geometry, alignment and
    // direction are set from the program afterwards.
    QByteArray xml = "<report><page name=\"Page1\" paper=\"A4\" leftMargin=\"10\" topMargin=\"10\">"
                     "<band name=\"Body\" kind=\"title\" height=\"400\">";
    for (int i = 0; i < 6; ++i)
        xml +=
            QStringLiteral("<text name=\"b%1\" font=\"Tahoma\" fontSize=\"11\">%2</text>").arg(i).arg(words).toUtf8();
    xml += "</band></page></report>";
    ReportEngine engine;
    engine.loadFromXml(xml, u"align.fr3"_qs);
    const QRectF boxMm(25, 0, 80, 10);
    for (int i = 0; i < 6; ++i) {
        ReportTextBox &box = engine.textBox(QStringLiteral("b%1").arg(i));
        // Box i sits 25 mm from the band corner and 15 mm below box i - 1, each 80 by 10 mm, so no
        // two boxes share a read-back area.
        box.setGeometry(unitsFromMm(boxMm.left(), 15.0 * i, boxMm.width(), boxMm.height()));
        box.setHAlign(cases[i].align);
        box.setRightToLeft(cases[i].rightToLeft);
    }

    const QList<PdfPageText> pdf = printToPdf(engine);
    ASSERT_EQ(pdf.size(), 1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        // With the 10 mm margins, box 2 is read back from 35, 40 mm, 80 wide and 10 high.
        const QRectF box = boxMm.translated(10, 10 + 15.0 * i);
        const QRectF text = pdf[0].extentIn(box);
        ASSERT_FALSE(text.isNull());
        EXPECT_EQ(pdf[0].textIn(box, true), words);
        EXPECT_LT(text.width(), box.width() / 2) << "the text must not fill the box, or sides prove nothing";
        switch (cases[i].align) {
        case ReportHAlign::Left:
            EXPECT_NEAR(text.left(), box.left(), kToleranceMm);
            break;
        case ReportHAlign::Right:
            EXPECT_NEAR(text.right(), box.right(), kToleranceMm);
            break;
        case ReportHAlign::Center:
            EXPECT_NEAR(text.center().x(), box.center().x(), kToleranceMm);
            break;
        }
        QString glyphs;
        // The words are joined without separators so the joined letter form is found whichever
        // word holds it.
        for (const PdfPageText::Word &word : pdf[0].wordsIn(box))
            glyphs += word.text;
        EXPECT_TRUE(glyphs.contains(QChar(0xFEB3))) << "no initial form of seen: the letters are not joined";
    }
}

// A box prints exactly when it is visible as the report is prepared: hidden
// in the template and shown by the program, or the other way round.
TEST_F(ReportPrintTest, HiddenBoxesAreNotPrinted)
{
    ReportEngine engine;
    engine.loadFromXml(R"(<report><page name="Page1" paper="A4">
      <band name="MasterData1" kind="masterData" height="100">
        <text name="shown" top="0" width="300" height="20" rightToLeft="false" font="DejaVu Sans">shown</text>
        <text name="hiddenInTemplate" top="20" width="300" height="20" visible="false" rightToLeft="false"
              font="DejaVu Sans">hiddenInTemplate</text>
        <text name="hiddenByProgram" top="40" width="300" height="20" rightToLeft="false"
              font="DejaVu Sans">hiddenByProgram</text>
        <text name="shownByProgram" top="60" width="300" height="20" visible="false" rightToLeft="false"
              font="DejaVu Sans">shownByProgram</text>
      </band></page></report>)",
                       u"hidden.fr3"_qs);
    // Visibility at print time is what counts: the program's setVisible overrides the template's
    // visible attribute either way, and the expected words follow the boxes' tops from 0 to 60.
    engine.textBox(u"hiddenByProgram"_qs).setVisible(false);
    engine.textBox(u"shownByProgram"_qs).setVisible(true);
    engine.dataSet() = ReportDataSet({u"any"_qs});
    engine.dataSet().addRow({u"x"_qs});

    const QList<PdfPageText> pdf = printToPdf(engine);
    ASSERT_EQ(pdf.size(), 1);
    QStringList printed;
    for (const PdfPageText::Word &word : pdf[0].words())
        printed.append(word.text);
    EXPECT_EQ(printed, QStringList({u"shown"_qs, u"shownByProgram"_qs}));
}

// [name] is a column of the current row, else a named report value, else
// nothing; the hook sees the template's text of each printing and changes
// only that printing.
TEST_F(ReportPrintTest, FieldsValuesAndHooksFillTheText)
{
    ReportEngine engine;
    engine.loadFromXml(R"(<report><page name="Page1" paper="A4" leftMargin="10" topMargin="10">
      <band name="MasterData1" kind="masterData" height="75.5906">
        <text name="line" width="700" height="20" rightToLeft="false" hAlign="left"
              font="DejaVu Sans">[name]|[AMOUNT]|[cur_date]|[org]|[nosuch]|[not a field]|[9]</text>
        <text name="note" top="30" width="700" height="20" rightToLeft="false" hAlign="left"
              font="DejaVu Sans">note [name]</text>
      </band></page></report>)",
                       u"fields.fr3"_qs);
    // The columns Name and amount differ in case from [name] and [AMOUNT] in the template, yet
    // both fill in, so columns are matched without regard to case.
    ReportDataSet data({u"Name"_qs, u"amount"_qs});
    data.addRow({u"Ali"_qs, u"1,500"_qs});
    data.addRow({u"Reza"_qs, u"2,000"_qs});
    engine.setDataSet(data);
    engine.setValue(u"org"_qs, u"Acme"_qs);
    QStringList asked;
    // The provider records every name it is asked for, answers only cur_date, compared in lower
    // case, and returns nullopt for the rest.
    engine.setValueProvider([&asked](const QString &name) -> std::optional<QString> {
        asked.append(name);
        if (name.toLower() == u"cur_date")
            return u"1403/01/05"_qs;
        return std::nullopt;
    });
    QStringList hookSaw;
    // The hook gets the row index from 0 and the box still holding the template's text with its
    // fields, then appends #row to what prints; hookSaw shows the second row sees the unchanged
    // text too.
    engine.setBeforePrint(u"line"_qs, [&hookSaw](ReportTextBox &box, qsizetype row) {
        hookSaw.append(box.text());
        box.setText(box.text() + QStringLiteral("#%1").arg(row));
    });
    // The note is made visible for row 0 only, so it prints under the first row and its place
    // under the second stays empty.
    engine.setBeforePrint(u"note"_qs, [](ReportTextBox &box, qsizetype row) { box.setVisible(row == 0); });

    const QList<PdfPageText> pdf = printToPdf(engine);
    ASSERT_EQ(pdf.size(), 1);
    // Rows follow each other at the band's height, 20 mm.
    EXPECT_EQ(pdf[0].textIn(QRectF(10, 10, 190, 6), false), u"Ali|1,500|1403/01/05|Acme||[not a field]|[9]#0"_qs);
    // The note box is 30 report units below the line box, about 8 mm given the band's 75.5906
    // units for 20 mm, so its first printing is read at 18 mm.
    EXPECT_EQ(pdf[0].textIn(QRectF(10, 18, 190, 6), false), u"note Ali"_qs);
    // The second row is read 20 mm lower, at 30 mm; [nosuch] prints empty, while [not a field] and
    // [9] are left as written.
    EXPECT_EQ(pdf[0].textIn(QRectF(10, 30, 190, 6), false), u"Reza|2,000|1403/01/05|Acme||[not a field]|[9]#1"_qs);
    EXPECT_EQ(pdf[0].textIn(QRectF(10, 38, 190, 6), false), QString());
    const QString templateText = u"[name]|[AMOUNT]|[cur_date]|[org]|[nosuch]|[not a field]|[9]"_qs;
    EXPECT_EQ(hookSaw, QStringList({templateText, templateText}));
    EXPECT_FALSE(asked.contains(u"org"_qs)) << "a value set on the engine is not asked of the provider";
    EXPECT_FALSE(asked.contains(u"name"_qs)) << "a column is not asked of the provider";
}

// Lines given with CR LF stay lines; word wrap breaks a long text between
// words inside the box, and without it the text stays one line.
TEST_F(ReportPrintTest, LinesAndWordWrap)
{
    const QString sentence = u"يک ميليون و پانصد هزار ريال معادل يکصد و پنجاه هزار تومان تمام"_qs;
    struct Case
    {
        const char *what;
        QString text;
        bool wordWrap;
        QString readBack; // lines joined by "\n"; empty: the sentence on more than one line
    };
    // In the LF case the empty line carries no words, so the read-back holds the two lines
    // directly joined.
    const Case cases[] = {
        {"CR LF", u"يک ميليون\r\nو پانصد هزار"_qs, true, u"يک ميليون\nو پانصد هزار"_qs},
        {"CR LF without wrap", u"يک ميليون\r\nو پانصد هزار"_qs, false, u"يک ميليون\nو پانصد هزار"_qs},
        {"LF and an empty line", u"يک\n\nدو"_qs, false, u"يک\nدو"_qs},
        {"no wrap", sentence, false, sentence},
        {"wrap", sentence, true, {}},
    };
    const QRectF boxMm(60, 0, 50, 30); // band corner at the 10 mm margins
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportEngine engine;
        engine.loadFromXml(R"(<report><page name="Page1" paper="A4" leftMargin="10" topMargin="10">
          <band name="Body" kind="title" height="200">
            <text name="t" font="Tahoma" fontSize="10" hAlign="right"/>
          </band></page></report>)",
                           u"lines.fr3"_qs);
        ReportTextBox &textBox = engine.textBox(u"t"_qs);
        textBox.setGeometry(unitsFromMm(boxMm.left(), boxMm.top(), boxMm.width(), boxMm.height()));
        textBox.setText(c.text);
        textBox.setWordWrap(c.wordWrap);

        const QList<PdfPageText> pdf = printToPdf(engine);
        ASSERT_EQ(pdf.size(), 1);
        const QRectF box = boxMm.translated(10, 10);
        const QRectF wide(0, box.top(), 210, box.height()); // text may run out of its box
        const QString read = pdf[0].textIn(wide, true);
        const QRectF extent = pdf[0].extentIn(wide);
        // Right alignment pins the text's right side to the box in every case, wrapped or not; an
        // overlong unwrapped line spills to the left.
        EXPECT_NEAR(extent.right(), box.right(), kToleranceMm);
        if (!c.readBack.isEmpty()) {
            EXPECT_EQ(read, c.readBack);
        } else {
            // A wrapped sentence must break onto at least two lines, lose no word when its breaks
            // are read as spaces, and stay within the box's left side.
            EXPECT_GE(read.count(u'\n'), 1) << read.toStdString();
            EXPECT_EQ(QString(read).replace(u'\n', u' '), c.text);
            EXPECT_GE(extent.left(), box.left() - kToleranceMm);
        }
        if (c.text == sentence && !c.wordWrap) {
            EXPECT_LT(extent.left(), box.left()) << "an unwrapped line runs out of the box on its far side";
        }
    }
}

// The cheque template as the program folder holds it prints every field of
// the cheque's row inside its box.
TEST_F(ReportPrintTest, ChequeTemplatePrintsTheRowInItsBoxes)
{
    ReportEngine engine;
    // Loads the template copied into the program folder, then sets the page up as the composer
    // does before printing a cheque.
    engine.loadFromFile(QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(u"reports/cheque_print.fr3"_qs));
    ReportPage &page = engine.page(u"Page1"_qs);
    page.setPaperKind(ReportPaperKind::A4);
    page.setOrientation(ReportOrientation::Landscape);
    // Landscape A4 with a 122 mm left margin and a 65 mm top margin puts the band at the cheque's
    // corner; the boxes are located below by adding these same two numbers.
    page.setLeftMargin(297 - 175);
    page.setRightMargin(0);
    page.setTopMargin((210 - 80) / 2.0);
    engine.band(u"MasterData1"_qs).setHeight(fromMm(80));
    // These three boxes are made visible here whatever the template says, so their text is
    // expected below as well.
    for (const char *name : {"havale", "perfraj", "ghalam"})
        engine.textBox(QString::fromLatin1(name)).setVisible(true);

    // One row holding each column the template's fields name; the pairs are split into two lists
    // in the same order for ReportDataSet.
    const std::pair<QString, QString> row[] = {
        {u"chq_date"_qs, u"14030105"_qs},
        {u"date_str"_qs, u"پنجم فروردين يک هزار و چهارصد و سه"_qs},
        {u"vajh_str"_qs, u"علي رضايي"_qs},
        {u"amt_str"_qs, u"يک ميليون و پانصد هزار ريال تمام"_qs},
        {u"amount"_qs, u"1,500,000***/"_qs},
        {u"perfraj"_qs, u"1,500,000 RLS"_qs},
        {u"ghalam_str"_qs, u"چک فاقد هر گونه قلم خوردگي است"_qs},
    };
    QStringList columns;
    QStringList values;
    for (const auto &[column, value] : row) {
        columns.append(column);
        values.append(value);
    }
    ReportDataSet data(columns);
    data.addRow(values);
    engine.setDataSet(data);

    // What each box must show: its field's value for the row, except havale, whose template text
    // is a fixed run of slashes.
    const std::pair<QString, QString> printed[] = {
        {u"date_num"_qs, u"14030105"_qs},    {u"date_farsi"_qs, row[1].second}, {u"vajh"_qs, row[2].second},
        {u"amount_farsi"_qs, row[3].second}, {u"amount"_qs, row[4].second},     {u"havale"_qs, u"////////"_qs},
        {u"perfraj"_qs, row[5].second},      {u"ghalam"_qs, row[6].second},
    };
    const QList<PdfPageText> pdf = printToPdf(engine);
    ASSERT_EQ(pdf.size(), 1);
    for (const auto &[name, text] : printed) {
        SCOPED_TRACE(name.toStdString());
        const ReportTextBox &box = engine.textBox(name);
        // The box rectangle comes from the loaded template in report units, converted to
        // millimetres and shifted by the left and top margins set above.
        const QRectF boxMm = QRectF(ReportUnits::toMm(box.left()), ReportUnits::toMm(box.top()),
                                    ReportUnits::toMm(box.width()), ReportUnits::toMm(box.height()))
                                 .translated(122, 65);
        EXPECT_EQ(pdf[0].textIn(boxMm, box.rightToLeft()), text);
    }
}

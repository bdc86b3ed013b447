/*
 * Loads report templates from files and from memory and checks what the loader accepts, what it
 * refuses and how a ReportError message names the file, the line and the offending text. Other
 * tests look up pages, bands and boxes of the program's cheque template, read every attribute of a
 * small template into its properties, and call ReportPage's paper setters in different orders.
 * loadError writes a template to a temporary file first, so that its message carries the file
 * name.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplateReader.h"
#include "platform/report/ReportUnits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Path of a template in the reports folder under the program folder the build names in
// CHEQUE_PROGRAM_DIR.
QString programReport(const QString &fileName)
{
    return QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(QStringLiteral("reports/") + fileName);
}

// The ReportError message of loading the text as a template file, or an
// empty text when it loads.
QString loadError(const QByteArray &xml, const QString &fileName = QStringLiteral("bad.fr3"))
{
    // The temporary folder lives until the function returns, so the file exists through the whole
    // load; a failed open is reported but the load still runs.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    // Any exception other than ReportError escapes and fails the calling test.
    try {
        ReportEngine engine;
        engine.loadFromFile(path);
    } catch (const ReportError &error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(ReportTemplateTest, MissingFileNamesTheFileAndLeavesNoTemplate)
{
    ReportEngine engine;
    // A template is loaded first so the failed load has something to discard; afterwards Page1
    // must be gone.
    engine.loadFromFile(programReport(u"cheque_print.fr3"_qs));
    try {
        engine.loadFromFile(QStringLiteral("/nonexistent/folder/cheque_print.fr3"));
        FAIL() << "a missing template loaded";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().contains(u"cheque_print.fr3")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u"پيدا نشد")) << error.message().toStdString();
    }
    EXPECT_EQ(engine.findPage(u"Page1"_qs), nullptr) << "the template loaded before is still there";
}

// Each broken template fails with a message that names the file, the line
// and what is wrong with it.
TEST(ReportTemplateTest, BrokenTemplatesFailWithTheirLineAndCause)
{
    struct Case
    {
        const char *what;
        QByteArray xml;
        QString line;
        QString mentions;
    };
    // The shared prefix takes three lines, so an element appended after it sits on the fourth;
    // cases with their own text count from their own first line.
    const QByteArray page = R"(<report>
<page name="P" paper="A4">
<band name="B" kind="masterData" height="10">
)";
    // The repeated-name case gives a box the band's name B, so a name must be unique across bands
    // and boxes alike, not only among boxes.
    const Case cases[] = {
        {"not XML", page + "<text name=\"t\">x</band>\n</page></report>", u"سطر 4"_qs, {}},
        {"empty file", "", u"سطر"_qs, {}},
        {"wrong root", "<document/>", u"سطر 1"_qs, u"document"_qs},
        {"unknown element", page + "<label name=\"m\"/>\n</band></page></report>", u"سطر 4"_qs, u"label"_qs},
        {"unknown attribute", page + "<text name=\"t\" widht=\"3\"/>\n</band></page></report>", u"سطر 4"_qs,
         u"widht"_qs},
        {"bad number", page + "<text name=\"t\" left=\"1,5\"/>\n</band></page></report>", u"سطر 4"_qs, u"1,5"_qs},
        {"bad choice", page + "<text name=\"t\" hAlign=\"middle\"/>\n</band></page></report>", u"سطر 4"_qs,
         u"middle"_qs},
        {"bad colour", page + "<text name=\"t\" fill=\"greyish\"/>\n</band></page></report>", u"سطر 4"_qs,
         u"greyish"_qs},
        {"repeated name", page + "<text name=\"B\"/>\n</band></page></report>", u"سطر 4"_qs, u"«B»"_qs},
        {"nameless box", page + "<text left=\"1\"/>\n</band></page></report>", u"سطر 4"_qs, u"<text>"_qs},
        {"band without kind", "<report><page name=\"P\">\n<band name=\"B\"/></page></report>", u"سطر 2"_qs, u"kind"_qs},
        {"custom paper without size", "<report>\n<page name=\"P\" paper=\"custom\" width=\"80\"/></report>",
         u"سطر 2"_qs, u"height"_qs},
        // No document type: neither an entity of the template's own nor one
        // fetched from elsewhere, and an undeclared entity stops the loading.
        {"internal entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY e \"x\">]>\n" + page
             + "<text name=\"t\">&e;</text></band></page></report>",
         u"سطر 2"_qs, u"DOCTYPE"_qs},
        {"external document type",
         "<!DOCTYPE report SYSTEM \"report.dtd\">\n" + page + "<text name=\"t\">&e;</text></band></page></report>",
         u"سطر 1"_qs, u"DOCTYPE"_qs},
        {"undeclared entity", page + "<text name=\"t\">&nbsp;</text>\n</band></page></report>", u"سطر 4"_qs,
         u"nbsp"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = loadError(c.xml);
        ASSERT_FALSE(message.isEmpty()) << "the template loaded";
        EXPECT_TRUE(message.contains(u"bad.fr3")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.line)) << message.toStdString();
        // An empty mentions text is contained in any message, so for those cases only the file and
        // line are checked.
        EXPECT_TRUE(message.contains(c.mentions)) << message.toStdString();
    }
}

// A template is at most 1 MiB: one byte more is refused before it is parsed.
TEST(ReportTemplateTest, TemplatesAreBoundedInSize)
{
    // The padding is sized from head and tail, so fits is exactly the limit in bytes and tooLarge
    // one byte more.
    const QByteArray head = "<report><page name=\"P\"><band name=\"B\" kind=\"masterData\"><text name=\"t\">";
    const QByteArray tail = "</text></band></page></report>";
    const qsizetype limit = ReportTemplateReader::kMaxTemplateBytes;
    const QByteArray fits = head + QByteArray(limit - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(fits.size(), limit);
    EXPECT_EQ(loadError(fits), QString());

    const QByteArray tooLarge = head + QByteArray(limit - head.size() - tail.size() + 1, 'x') + tail;
    const QString message = loadError(tooLarge);
    EXPECT_TRUE(message.contains(u"bad.fr3")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(limit))) << message.toStdString();
    try {
        // loadFromXml keeps the same bound, and its message names the file name it was given in
        // place of a path.
        ReportEngine().loadFromXml(tooLarge, u"memory.fr3"_qs);
        ADD_FAILURE() << "a template over the limit loaded";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().contains(u"memory.fr3")) << error.message().toStdString();
    }
}

// What the build copies into the program folder is what the cheque composer
// loads: one page, one data band and the eight boxes with their fields.
TEST(ReportTemplateTest, ChequeTemplateHoldsTheEightBoxes)
{
    ReportEngine engine;
    engine.loadFromFile(programReport(u"cheque_print.fr3"_qs));
    ReportPage *page = engine.findPage(u"Page1"_qs);
    ASSERT_NE(page, nullptr);
    // The band is found through the engine, not the page, yet must be the page's first band,
    // compared by address.
    ReportBand *band = engine.findBand(u"MasterData1"_qs);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->kind(), ReportBandKind::MasterData);
    EXPECT_EQ(&page->bands().front(), band);

    const std::pair<QString, QString> boxes[] = {
        {u"date_num"_qs, u"[chq_date]"_qs},    {u"date_farsi"_qs, u"[date_str]"_qs}, {u"vajh"_qs, u"[vajh_str]"_qs},
        {u"amount_farsi"_qs, u"[amt_str]"_qs}, {u"amount"_qs, u"[amount]"_qs},       {u"havale"_qs, u"////////"_qs},
        {u"perfraj"_qs, u"[perfraj]"_qs},      {u"ghalam"_qs, u"[ghalam_str]"_qs},
    };
    for (const auto &[name, text] : boxes) {
        SCOPED_TRACE(name.toStdString());
        // Each box is found both through its band and through the engine, and both lookups must
        // give the same object.
        ReportTextBox *box = band->findTextBox(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->fontName(), u"Tahoma"_qs);
        EXPECT_EQ(engine.findTextBox(name), box);
    }
}

TEST(ReportTemplateTest, MissingObjectsAreNullOrAnErrorNamingThem)
{
    ReportEngine engine;
    engine.loadFromFile(programReport(u"cheque_print.fr3"_qs));
    EXPECT_EQ(engine.findPage(u"Page2"_qs), nullptr);
    // Lookups do not cross kinds: a box's name finds no band and a band's name finds no box.
    EXPECT_EQ(engine.findBand(u"date_num"_qs), nullptr);
    EXPECT_EQ(engine.findTextBox(u"MasterData1"_qs), nullptr);
    EXPECT_EQ(engine.findPictureBox(u"logo"_qs), nullptr);
    // Unlike the find methods, which return null, the named lookups throw.
    try {
        engine.textBox(u"org_name"_qs);
        FAIL() << "a missing box was found";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().contains(u"«org_name»")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u"cheque_print.fr3")) << error.message().toStdString();
    }
    EXPECT_THROW(engine.page(u"Page2"_qs), ReportError);
    EXPECT_THROW(engine.band(u"MasterData2"_qs), ReportError);
    EXPECT_THROW(engine.pictureBox(u"logo"_qs), ReportError);
}

// Every attribute of the format reaches its property; the text keeps its
// CR LF and its blanks.
TEST(ReportTemplateTest, ReadsEveryAttribute)
{
    ReportEngine engine;
    engine.loadFromXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<report>
  <page name="Receipt" paper="custom" width="175" height="80" orientation="landscape"
        leftMargin="1.5" rightMargin="2.5" topMargin="3.5" bottomMargin="4.5">
    <band name="Head" kind="pageHeader" height="20"/>
    <band name="Body" kind="masterData" height="120.5">
      <text name="t" left="-3.5" top="7.25" width="100" height="20.5" fill="#5b5b5b"
            frame="bottom,left" frameStyle="dot" frameWidth="2" frameColor="#0000ff"
            font="B Nazanin" fontSize="10.5" bold="true" color="none" hAlign="center" vAlign="bottom"
            visible="false" wordWrap="false" rightToLeft="false"> a&#13;&#10;b </text>
      <picture name="logo" left="1" top="2" width="30" height="40" visible="false"/>
    </band>
    <band name="Foot" kind="pageFooter" height="5"/>
  </page>
</report>)",
                       u"attributes.fr3"_qs);
    const ReportPage &page = engine.page(u"Receipt"_qs);
    EXPECT_EQ(page.paperKind(), ReportPaperKind::Custom);
    EXPECT_EQ(page.orientation(), ReportOrientation::Landscape);
    EXPECT_EQ(page.paperWidth(), 175.0);
    EXPECT_EQ(page.paperHeight(), 80.0);
    // The margins come back as left, top, right, bottom, so the right margin's 2.5 sits third.
    EXPECT_EQ(page.margins(), QMarginsF(1.5, 3.5, 2.5, 4.5));
    ASSERT_EQ(page.bands().size(), 3u);
    EXPECT_EQ(page.bands()[0].kind(), ReportBandKind::PageHeader);
    EXPECT_EQ(page.bands()[2].kind(), ReportBandKind::PageFooter);
    EXPECT_EQ(engine.band(u"Body"_qs).height(), 120.5);

    const ReportTextBox &box = engine.textBox(u"t"_qs);
    // The geometry keeps the template's numbers as given, the negative left included.
    EXPECT_EQ(box.geometry(), QRectF(-3.5, 7.25, 100, 20.5));
    EXPECT_EQ(box.fillColor(), QColor(0x5b, 0x5b, 0x5b));
    // The comma list of the frame attribute becomes one combined flag value.
    EXPECT_EQ(box.frame(),
              (ReportFrame{ReportFrame::Bottom | ReportFrame::Left, ReportFrame::Style::Dot, 2.0, QColor(Qt::blue)}));
    EXPECT_EQ(box.fontName(), u"B Nazanin"_qs);
    EXPECT_EQ(box.fontSize(), 10.5);
    EXPECT_TRUE(box.fontBold());
    // color="none" reads as an invalid QColor.
    EXPECT_FALSE(box.textColor().isValid());
    EXPECT_EQ(box.hAlign(), ReportHAlign::Center);
    EXPECT_EQ(box.vAlign(), ReportVAlign::Bottom);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.wordWrap());
    EXPECT_FALSE(box.rightToLeft());
    // The CR LF written as character references survives XML parsing, which turns a literal CR LF
    // into LF; the leading and trailing blanks are kept too.
    EXPECT_EQ(box.text(), u" a\r\nb "_qs);

    const ReportPictureBox &logo = engine.pictureBox(u"logo"_qs);
    EXPECT_EQ(logo.geometry(), QRectF(1, 2, 30, 40));
    EXPECT_FALSE(logo.isVisible());
}

// The paper as the composer sets it: A4 follows the orientation, a change of
// orientation exchanges width and height, a custom size set after the
// orientation stays as set.
TEST(ReportTemplateTest, PaperFollowsKindOrientationAndSize)
{
    using Step = std::function<void(ReportPage &)>;
    // Each helper wraps one setter in a Step so that a case lists its setter calls in the order
    // they run.
    const auto kind = [](ReportPaperKind k) { return Step([k](ReportPage &p) { p.setPaperKind(k); }); };
    const auto turn = [](ReportOrientation o) { return Step([o](ReportPage &p) { p.setOrientation(o); }); };
    const auto size = [](double w, double h) {
        return Step([w, h](ReportPage &p) {
            p.setPaperWidth(w);
            p.setPaperHeight(h);
        });
    };
    const auto A4 = ReportPaperKind::A4;
    const auto Custom = ReportPaperKind::Custom;
    const auto Portrait = ReportOrientation::Portrait;
    const auto Landscape = ReportOrientation::Landscape;
    struct Case
    {
        const char *what;
        std::vector<Step> steps;
        ReportPaperKind kind;
        QSizeF sizeMm;
    };
    // A new page starts as A4 portrait, as the case with no kind step shows; a custom size turned
    // afterwards comes back exchanged as 80 by 175, and choosing A4 again gives the standard size
    // for the current orientation.
    const Case cases[] = {
        {"A4 portrait", {kind(A4), turn(Portrait)}, A4, {210, 297}},
        {"A4 landscape", {kind(A4), turn(Landscape)}, A4, {297, 210}},
        {"A4 turned twice", {kind(A4), turn(Landscape), turn(Portrait)}, A4, {210, 297}},
        {"same orientation again", {turn(Landscape), turn(Landscape)}, A4, {297, 210}},
        {"A4 chosen while landscape", {turn(Landscape), kind(A4)}, A4, {297, 210}},
        {"custom landscape", {kind(Custom), turn(Landscape), size(175, 80)}, Custom, {175, 80}},
        {"custom portrait", {kind(Custom), turn(Portrait), size(175, 80)}, Custom, {175, 80}},
        {"custom turned afterwards", {kind(Custom), size(175, 80), turn(Landscape)}, Custom, {80, 175}},
        {"back to A4 after custom", {kind(Custom), size(175, 80), kind(A4)}, A4, {210, 297}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportPage page(u"P"_qs);
        for (const Step &step : c.steps)
            step(page);
        EXPECT_EQ(page.paperKind(), c.kind);
        EXPECT_EQ(QSizeF(page.paperWidth(), page.paperHeight()), c.sizeMm);
    }
}

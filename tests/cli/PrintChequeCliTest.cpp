// cheque-cli print-cheque against a fresh program folder: what it prints,
// which options it honours, and that bad input writes nothing.

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"
#include "cheque/DesignerPrintInput.h"
#include "platform/fonts/FontSubstitutions.h"
#include "texts/Behroof.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString err;
};

CliRun runCli(const QStringList &args, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CHEQUE_CLI), QStringList{u"print-cheque"_qs} + args);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

constexpr qint64 kAmountFill = 0xFFC0FF;

class PrintChequeCli : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    void SetUp() override
    {
        folder.addBank(11, u"ملي"_qs);
        layout = ChequeTestFolder::newLayout(4, 11, 175, 80);
        layout.paper_orientation = u"l"_qs;
        layout.item(ChequeItemKind::Mablag2) = ChequeItem{100, 40, 10, 6, kAmountFill, u"Tahoma,9,y,L,0"_qs};
        layout.date2_summary = layout.date2_roz = layout.date2_sal = true;
        layout.havale_visible = false;
        // pdftotext gives a run of neutral signs after Persian words in its
        // own order, so the end text read back here is a word.
        layout.mablag_end = u" تمام "_qs;
        layout.perfraj_visible = true;
        layout.ghalam_visible = true;
        ChequeDefTable::Insert(layout);
    }

    QString pdf() const { return folder.path(u"out.pdf"_qs); }

    ChequeTestFolder folder;
    ChequeDef layout;
};

// Without --options the stored flags hold; the amount box is widened to its
// text; the date words follow the layout's flags.
TEST_F(PrintChequeCli, PrintsAsTheDesignerShowsTheCheque)
{
    const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"۱۵۰۰۰۰۰"_qs, u"--date"_qs, u"14030512"_qs,
                               u"--payee"_qs, u"علي رضايي"_qs, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = PdfReadBack::lines(pdf());
    const QString words = TBehroof::AmountToWords(u"1500000").trimmed();
    EXPECT_TRUE(lines.contains(words + u" ريال تمام"_qs)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"علي رضايي***/"_qs));
    EXPECT_TRUE(lines.contains(u"1403/05/12"_qs)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(TBehroof::DateToWords(u"030512", true, false, true)));
    EXPECT_TRUE(lines.contains(u"1,500,000***/"_qs));
    EXPECT_TRUE(lines.contains(u"1,500,000 RLS"_qs));
    EXPECT_TRUE(lines.contains(ChequeTexts::kNoErasureSentence));
    EXPECT_FALSE(lines.join(u'\n').contains(u"////////"));

    // 10 mm cannot hold the amount: the box grows to its text from its left edge.
    const double textWidth = DesignerMetrics::textWidth(DesignerMetrics::font(u"Tahoma"_qs, 9, true), u"1,500,000***/"_qs);
    ASSERT_GT(textWidth, DesignerMetrics::pixelsOf(10));
    const std::optional<QRectF> box =
        PdfReadBack::colorBox(PdfReadBack::render(pdf(), 300), ChequeColor::toQColor(kAmountFill), 300);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->left(), 122 + 100, 0.3);
    EXPECT_NEAR(box->top(), 65 + 40, 0.3);
    EXPECT_NEAR(box->width(), std::ceil(textWidth) / 3.77953, 0.3);
}

// --options replaces the stored flags; no --date is an undated cheque; the
// program folder given on the command line wins over the environment.
TEST_F(PrintChequeCli, OptionsAsTicked)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, QDir::tempPath() + u"/no-program-here"_qs);
    const CliRun run = runCli({u"--program-dir"_qs, folder.folder(), u"--layout"_qs, u"4"_qs, u"--amount"_qs,
                               u"1500000"_qs, u"--options"_qs, u"toman,slashes"_qs, u"--pdf"_qs, pdf()},
                              environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = PdfReadBack::lines(pdf());
    const QString all = lines.join(u'\n');
    const QString toman = TBehroof::AmountToWords(u"1500000").trimmed() + u" ريال معادل "_qs
        + TBehroof::AmountToWords(u"150000").trimmed() + u" تومان تمام"_qs;
    EXPECT_TRUE(lines.contains(toman)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"////////"));
    EXPECT_FALSE(all.contains(u"RLS"));
    EXPECT_FALSE(all.contains(ChequeTexts::kNoErasureSentence));
    EXPECT_FALSE(all.contains(u"1403"));
    EXPECT_TRUE(lines.contains(u"***/"_qs));

    // An empty list ticks nothing.
    ASSERT_EQ(runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--options"_qs, QString(), u"--pdf"_qs, pdf()})
                  .exitCode,
              0);
    const QString none = PdfReadBack::lines(pdf()).join(u'\n');
    EXPECT_FALSE(none.contains(u"////////") || none.contains(u"RLS") || none.contains(ChequeTexts::kNoErasureSentence));
}

TEST_F(PrintChequeCli, BadInputExitsWithOneAndWritesNothing)
{
    ChequeDef badFont = ChequeTestFolder::newLayout(5, 12, 175, 80);
    badFont.item(ChequeItemKind::Ghalam).font = u"Tahoma,10,y,R"_qs;
    folder.addBank(12, u"صادرات"_qs);
    ChequeDefTable::Insert(badFont);

    struct Case
    {
        const char *name;
        QStringList args;
        QString message; // a part of the message on standard error
    };
    const Case cases[] = {
        {"unknown layout", {u"--layout"_qs, u"99"_qs, u"--amount"_qs, u"1000"_qs}, kChequeLayoutMissing},
        {"fraction", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"12.5"_qs}, u"12.5"_qs},
        {"too large", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000000000000000"_qs}, u"عدد معتبر نيست"_qs},
        {"negative", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"-5"_qs}, u"-5"_qs},
        {"no number", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"abc"_qs}, u"abc"_qs},
        {"short date", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--date"_qs, u"1403051"_qs}, u"1403051"_qs},
        {"toman of an amount ending in 5",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1500005"_qs, u"--options"_qs, u"toman"_qs},
         kTomanNeedsWholeTens},
        {"font text without colour", {u"--layout"_qs, u"5"_qs, u"--amount"_qs, u"1000"_qs}, u"Tahoma,10,y,R"_qs},
        {"unknown printer", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs}, u"no-such-printer"_qs},
        {"missing template", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs}, u"cheque_print.fr3"_qs},
        {"no database", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs}, u"cheque.db"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = c.args;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (std::string_view(c.name) == "unknown printer") {
            args << u"--printer"_qs << u"no-such-printer"_qs;
        } else {
            args << u"--pdf"_qs << pdf();
        }
        if (std::string_view(c.name) == "missing template") {
            ASSERT_TRUE(QFile::rename(folder.path(u"reports/cheque_print.fr3"_qs), folder.path(u"reports/moved.fr3"_qs)));
        }
        if (std::string_view(c.name) == "no database")
            environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, folder.path(u"reports"_qs));

        const CliRun run = runCli(args, environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"error: "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_TRUE(QDir(folder.folder()).entryList({u"*.pdf"_qs}, QDir::Files | QDir::Hidden).isEmpty());

        if (std::string_view(c.name) == "missing template")
            QFile::rename(folder.path(u"reports/moved.fr3"_qs), folder.path(u"reports/cheque_print.fr3"_qs));
    }
}

TEST_F(PrintChequeCli, BadUsageExitsWithTwo)
{
    const QStringList cases[] = {
        {},
        {u"--layout"_qs, u"4"_qs, u"--pdf"_qs, pdf()},
        {u"--amount"_qs, u"10"_qs, u"--pdf"_qs, pdf()},
        {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs},
        {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs, pdf(), u"--printer"_qs, u"x"_qs},
        {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--options"_qs, u"toman,bold"_qs, u"--pdf"_qs, pdf()},
        {u"--layout"_qs, u"four"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs, pdf()},
        {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--colour"_qs, u"red"_qs, u"--pdf"_qs, pdf()},
        {u"--layout"_qs, u"4"_qs, u"--layout"_qs, u"5"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs, pdf()},
        {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"cheque-cli --help"));
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

} // namespace

// cheque-cli print-cheque against a fresh program folder: what it prints,
// which options it honours, and that bad input writes nothing.

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "cheque/ChequeTexts.h"
#include "cheque/DesignerMetrics.h"
#include "platform/fonts/FontSubstitutions.h"
#include "printing/PrinterOffsets.h"
#include "texts/PersianWords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <string_view>

#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Only the exit code and standard error; standard output is not read in this file.
struct CliRun
{
    int exitCode = -1;
    QString err;
};

// Waits up to 60 seconds. A process that does not start or does not finish gives exit -1 and no
// text, and a crash gives -1 with whatever it wrote to standard error.
CliRun finished(QProcess &process)
{
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs one cheque-cli command. The environment defaults to the test's own. inChild, when given,
// runs in the child before the program starts, which is where resource limits and signal settings
// are applied.
CliRun runCommand(const QString &command, const QStringList &args,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  const std::function<void()> &inChild = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(CHEQUE_CLI), QStringList{command} + args);
    return finished(process);
}

// The print-cheque command with the same optional environment and child setup.
CliRun runCli(const QStringList &args,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
              const std::function<void()> &inChild = {})
{
    return runCommand(u"print-cheque"_qs, args, environment, inChild);
}

// Runs print-cheque through the shell, for arguments that are bytes rather
// than text: the script sees cheque-cli as $0 and `parameters` as $1, $2, ...
CliRun runShell(const QString &script, const QStringList &parameters)
{
    // The script follows -c, and CHEQUE_CLI becomes $0, so the script runs cheque-cli with bytes
    // that printf made.
    QProcess process;
    process.start(u"/bin/sh"_qs, QStringList{u"-c"_qs, script, QStringLiteral(CHEQUE_CLI)} + parameters);
    return finished(process);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hidden and other files a print may have left in a folder.
QStringList entriesOf(const QString &folder)
{
    // Names are sorted, so listings can be compared as whole lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The fill colour of the amount-digits box. The tests find the box on the rendered page by this
// colour alone, so no other item here may use it.
constexpr qint64 kAmountFill = 0xFFC0FF;

class PrintChequeCli : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    // Layout 4 belongs to bank 11 and is landscape. Its amount-digits box sits at 100, 40 and is
    // 10 by 6 in size, with the fill colour, and it has all three date-word flags.
    void SetUp() override
    {
        folder.addBank(11, u"ملي"_qs);
        layout = ChequeTestFolder::newLayout(4, 11, 175, 80);
        layout.paper_orientation = u"l"_qs;
        layout.item(ChequeItemKind::AmountDigits) = ChequeItem{100, 40, 10, 6, kAmountFill, u"Tahoma,9,y,L,0"_qs};
        layout.date2_summary = layout.date2_roz = layout.date2_sal = true;
        layout.havale_visible = false;
        // pdftotext gives a run of neutral signs after Persian words in its
        // own order, so the end text read back here is a word.
        layout.mablag_end = u" تمام "_qs;
        // The last two flags are stored as ticked, and PrintsAsTheDesignerShowsTheCheque checks
        // that they print without --options.
        layout.perfraj_visible = true;
        layout.ghalam_visible = true;
        ChequeDefTable::Insert(folder.database(), layout);
    }

    // The output lies inside the program folder, so entriesOf(folder) also shows whether it was
    // written.
    QString pdf() const { return folder.path(u"out.pdf"_qs); }

    // Returns -1 when the count cannot be read, which never equals the 0 that the tests expect.
    int logRows()
    {
        SqlQuery query(folder.database());
        query.prepare(u"select count(*) from print_log"_qs);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // A batch file of `lines` (after the heads) in the program folder.
    QString batchFile(const QByteArray &lines, const QByteArray &heads = "bank,amount,date,payee\n") const
    {
        // The file is always cheques.csv in the program folder and is truncated. Passing {} as
        // heads makes `lines` the whole file.
        const QString csv = folder.path(u"cheques.csv"_qs);
        QFile file(csv);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(heads + lines);
        return csv;
    }

    ChequeTestFolder folder;
    ChequeDef layout;
};

// Without --options the stored flags hold; the amount box is widened to its
// text; the date words follow the layout's flags.
TEST_F(PrintChequeCli, PrintsAsTheDesignerShowsTheCheque)
{
    // The amount is given in Persian digits, and the lines expected below show it as 1,500,000, so
    // the digits are read as ASCII ones.
    const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"۱۵۰۰۰۰۰"_qs, u"--date"_qs, u"14030512"_qs,
                               u"--payee"_qs, u"علي رضايي"_qs, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = PdfReadBack::lines(pdf());
    const QString words = PersianWords::AmountToWords(u"1500000").trimmed();
    // The amount in words, the currency word, and then the layout's end text with its spaces
    // trimmed.
    EXPECT_TRUE(lines.contains(words + u" ريال تمام"_qs)) << lines.join(u'|').toStdString();
    // The payee is followed by the stars and slash that close the field; the amount digits below
    // end the same way.
    EXPECT_TRUE(lines.contains(u"علي رضايي***/"_qs));
    EXPECT_TRUE(lines.contains(u"1403/05/12"_qs)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(PersianWords::DateToWords(u"030512", true, false, true)));
    EXPECT_TRUE(lines.contains(u"1,500,000***/"_qs));
    EXPECT_TRUE(lines.contains(u"1,500,000 RLS"_qs));
    EXPECT_TRUE(lines.contains(ChequeTexts::kNoErasureSentence));
    // The stored slashes flag is off, so no run of slashes is printed.
    EXPECT_FALSE(lines.join(u'\n').contains(u"////////"));

    // 10 mm cannot hold the amount: the box grows to its text from its left edge.
    const double textWidth =
        DesignerMetrics::textWidth(DesignerMetrics::font(u"Tahoma"_qs, 9, true), u"1,500,000***/"_qs);
    // A precondition: the text must not fit the stored 10 mm, or the widening would not be shown.
    ASSERT_GT(textWidth, DesignerMetrics::pixelsOf(10));
    const std::optional<QRectF> box =
        PdfReadBack::colorBox(PdfReadBack::render(pdf(), 300), ChequeColor::toQColor(kAmountFill), 300);
    ASSERT_TRUE(box);
    // The left and top stay at the stored 100 and 40 plus the fixed 122 and 65. The width becomes
    // the text width in pixels rounded up, then divided by the test's pixels-per-millimetre
    // factor.
    EXPECT_NEAR(box->left(), 122 + 100, 0.3);
    EXPECT_NEAR(box->top(), 65 + 40, 0.3);
    EXPECT_NEAR(box->width(), std::ceil(textWidth) / 3.77953, 0.3);
}

// --options replaces the stored flags; no --date is an undated cheque; the
// program folder given on the command line wins over the environment.
TEST_F(PrintChequeCli, OptionsAsTicked)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A folder that does not exist. The run succeeds only if --program-dir wins over this
    // variable.
    environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, QDir::tempPath() + u"/no-program-here"_qs);
    const CliRun run = runCli({u"--program-dir"_qs, folder.folder(), u"--layout"_qs, u"4"_qs, u"--amount"_qs,
                               u"1500000"_qs, u"--options"_qs, u"toman,slashes"_qs, u"--pdf"_qs, pdf()},
                              environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = PdfReadBack::lines(pdf());
    const QString all = lines.join(u'\n');
    // The amount in rials in words, a linking word, the amount divided by ten (150000) in words,
    // the toman word, and then the end text.
    const QString toman = PersianWords::AmountToWords(u"1500000").trimmed() + u" ريال معادل "_qs
        + PersianWords::AmountToWords(u"150000").trimmed() + u" تومان تمام"_qs;
    EXPECT_TRUE(lines.contains(toman)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"////////"));
    // The ticked list has neither the RLS digits nor the no-erasure sentence, so both are dropped
    // even though the layout stores them as visible.
    EXPECT_FALSE(all.contains(u"RLS"));
    EXPECT_FALSE(all.contains(ChequeTexts::kNoErasureSentence));
    // Without --date no year appears anywhere, neither as digits nor in the date words.
    EXPECT_FALSE(all.contains(u"1403"));
    // Without --payee the payee line holds only its closing marks.
    EXPECT_TRUE(lines.contains(u"***/"_qs));

    // An empty list ticks nothing.
    ASSERT_EQ(
        runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--options"_qs, QString(), u"--pdf"_qs, pdf()})
            .exitCode,
        0);
    const QString none = PdfReadBack::lines(pdf()).join(u'\n');
    EXPECT_FALSE(none.contains(u"////////") || none.contains(u"RLS") || none.contains(ChequeTexts::kNoErasureSentence));
}

TEST_F(PrintChequeCli, BadInputExitsWithOneAndWritesNothing)
{
    // Layout 5 has a font text of only four parts.
    ChequeDef badFont = ChequeTestFolder::newLayout(5, 12, 175, 80);
    badFont.item(ChequeItemKind::NoErasureSentence).font = u"Tahoma,10,y,R"_qs;
    folder.addBank(12, u"صادرات"_qs);
    ChequeDefTable::Insert(folder.database(), badFont);
    // Layout 6 uses custom paper with 0 as its third size value; the refusal names the cheque's
    // size in Persian.
    ChequeDef zeroPaper = ChequeTestFolder::newLayout(6, 13, 0, 80);
    zeroPaper.paper_type = u"Custom"_qs;
    folder.addBank(13, u"ملت"_qs);
    ChequeDefTable::Insert(folder.database(), zeroPaper);
    // Layout 7 has a Payee font of 0 points, and the message names the column vajh_font.
    ChequeDef noFontSize = ChequeTestFolder::newLayout(7, 14, 175, 80);
    noFontSize.item(ChequeItemKind::Payee).font = u"Tahoma,0,y,R,0"_qs;
    folder.addBank(14, u"تجارت"_qs);
    ChequeDefTable::Insert(folder.database(), noFontSize);

    struct Case
    {
        const char *name;
        QStringList args;
        QString message; // a part of the message on standard error
    };
    const Case cases[] = {
        {"unknown layout", {u"--layout"_qs, u"99"_qs, u"--amount"_qs, u"1000"_qs}, kChequeLayoutMissing},
        {"fraction", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"12.5"_qs}, u"12.5"_qs},
        {"too large", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000000000000000"_qs}, u"1000000000000000"_qs},
        {"sixteen digits after zeros",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"0001234567890123456"_qs},
         u"بيش از اندازه بزرگ"_qs},
        {"a payee the database cannot hold",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--payee"_qs, u"中文"_qs},
         u"U+4E2D"_qs},
        {"an emoji payee",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--payee"_qs, u"علي 😀"_qs},
         u"U+1F600"_qs},
        {"a payee too long",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--payee"_qs, QString(201, u'ب')},
         u"201"_qs},
        {"negative", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"-5"_qs}, u"-5"_qs},
        {"plus sign", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"+5"_qs}, u"+5"_qs},
        {"exponent", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1e3"_qs}, u"1e3"_qs},
        {"month 99", {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--date"_qs, u"14039999"_qs}, u"ماه 99"_qs},
        {"30 Esfand of a short year",
         {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--date"_qs, u"14021230"_qs},
         u"14021230"_qs},
        {"custom paper of zero size", {u"--layout"_qs, u"6"_qs, u"--amount"_qs, u"10"_qs}, u"طول چک"_qs},
        {"font of 0 points", {u"--layout"_qs, u"7"_qs, u"--amount"_qs, u"10"_qs}, u"vajh_font"_qs},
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
    // Each case runs against the same folder, so whatever one case leaves behind is also seen by
    // the later ones.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = c.args;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // --printer and --pdf together are a usage error (see BadUsageExitsWithTwo), so the
        // printer case gets only --printer.
        if (std::string_view(c.name) == "unknown printer") {
            args << u"--printer"_qs << u"no-such-printer"_qs;
        } else {
            args << u"--pdf"_qs << pdf();
        }
        // The template is moved away for this one case and put back at the end of the iteration.
        if (std::string_view(c.name) == "missing template") {
            ASSERT_TRUE(
                QFile::rename(folder.path(u"reports/cheque_print.fr3"_qs), folder.path(u"reports/moved.fr3"_qs)));
        }
        // No --program-dir is given, so the variable decides the folder. The reports folder holds
        // no cheque.db.
        if (std::string_view(c.name) == "no database")
            environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, folder.path(u"reports"_qs));

        const CliRun run = runCli(args, environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"error: "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Even the 16-digit amount must never show up in exponent form in the message.
        EXPECT_FALSE(run.err.contains(u"1e+15")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        // Only the database and the reports folder remain: no PDF, no hidden file and no journal
        // beside the database.
        EXPECT_EQ(entriesOf(folder.folder()), (QStringList{u"cheque.db"_qs, u"reports"_qs}));
        EXPECT_EQ(logRows(), 0);

        // EXPECT failures above do not end the loop, so the template is put back for every later
        // case.
        if (std::string_view(c.name) == "missing template")
            QFile::rename(folder.path(u"reports/moved.fr3"_qs), folder.path(u"reports/cheque_print.fr3"_qs));
    }
}

// --pdf replaces only a regular file: a FIFO, a symbolic link or a device
// at the target is refused and left as it is.
TEST_F(PrintChequeCli, OnlyARegularFileIsReplaced)
{
    const QString fifo = folder.path(u"fifo.pdf"_qs);
    // A FIFO at the target; writing through it would not create a file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString kept = folder.path(u"kept.pdf"_qs);
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QString link = folder.path(u"link.pdf"_qs);
    // A symbolic link to a regular file: the link, not its target, is what must be refused.
    ASSERT_TRUE(QFile::link(kept, link));
    QStringList targets = {fifo, link};
    const QString device = folder.path(u"null.pdf"_qs);
    // A character device is made only where mknod is permitted; elsewhere only the FIFO and the
    // link are tried.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.append(device);

    const QStringList before = entriesOf(folder.folder());
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"10"_qs, u"--pdf"_qs, target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"error: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"فايل معمولي نيست")) << run.err.toStdString();
    }
    // Refusals leave the folder's names exactly as they were, with none added and none replaced.
    EXPECT_EQ(entriesOf(folder.folder()), before);
    // The link must still be a link and the file behind it unchanged, showing that it was not
    // followed and overwritten.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(kept), "kept");
    // The FIFO is still a FIFO, not replaced by a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// Arguments are UTF-8: a payee or a file name with other bytes is refused
// rather than printed or written with replacement characters.
TEST_F(PrintChequeCli, ArgumentsThatAreNotUtf8AreRefused)
{
    // printf puts a single byte that cannot occur in UTF-8 at the end of the payee, which the
    // shell passes through unchanged.
    const CliRun payee = runShell(
        uR"sh(exec "$0" print-cheque --layout 4 --amount 10 --payee "$(printf 'Ali \377')" --pdf "$1")sh"_qs, {pdf()});
    EXPECT_EQ(payee.exitCode, 1);
    EXPECT_TRUE(payee.err.contains(u"error: ")) << payee.err.toStdString();
    EXPECT_TRUE(payee.err.contains(u"--payee")) << payee.err.toStdString();

    // The --pdf=value form, with the bad byte in the file name. $1 is the program folder.
    const CliRun name =
        runShell(uR"sh(exec "$0" print-cheque --layout 4 --amount 10 --pdf="$1/$(printf 'cheque\377.pdf')")sh"_qs,
                 {folder.folder()});
    EXPECT_EQ(name.exitCode, 1);
    EXPECT_TRUE(name.err.contains(u"--pdf")) << name.err.toStdString();
    // No file of any name appears in the folder.
    EXPECT_EQ(entriesOf(folder.folder()), (QStringList{u"cheque.db"_qs, u"reports"_qs}));
}

// A disk that fills up while the cheque is written: exit 1 with the reason,
// the good PDF already there stays as it was, and no hidden file is left.
TEST_F(PrintChequeCli, AFullDiskKeepsTheGoodFile)
{
    const QStringList good = {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1500000"_qs, u"--pdf"_qs, pdf()};
    // A good print first, so there is an existing PDF to keep.
    ASSERT_EQ(runCli(good).exitCode, 0);
    const QByteArray goodPdf = contentsOf(pdf());
    // The good PDF must be larger than 8 KiB, so that printing again under the 8 KiB limit below
    // has to fail.
    ASSERT_GT(goodPdf.size(), 8192);
    const QStringList before = entriesOf(folder.folder());

    // The process may write files of at most 8 KiB: a write beyond fails as
    // on a full disk.
    const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"2500000"_qs, u"--pdf"_qs, pdf()},
                              QProcessEnvironment::systemEnvironment(), [] {
                                  ::signal(SIGXFSZ, SIG_IGN);
                                  // With SIGXFSZ ignored, a write beyond the limit fails with
                                  // EFBIG, whose text is "File too large", instead of killing the
                                  // process.
                                  const rlimit limit{8192, 8192};
                                  ::setrlimit(RLIMIT_FSIZE, &limit);
                              });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"error: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"File too large")) << run.err.toStdString();
    // The failed print must leave the earlier PDF byte for byte. The new one is written into a
    // hidden file beside the target, and that file must be gone.
    EXPECT_EQ(contentsOf(pdf()), goodPdf);
    EXPECT_EQ(entriesOf(folder.folder()), before);
}

// The same on a real file system that is full, where the machine lets the
// test mount a small one.
TEST_F(PrintChequeCli, AFullFileSystemKeepsTheGoodFile)
{
    const QStringList good = {u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1500000"_qs, u"--pdf"_qs, pdf()};
    ASSERT_EQ(runCli(good).exitCode, 0);
    const QByteArray goodPdf = contentsOf(pdf());

    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // A 1 MiB tmpfs with no setuid or devices. Mounting needs privileges, so the test is skipped
    // where that fails.
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
        GTEST_SKIP() << "no small file system could be mounted here (" << std::strerror(errno)
                     << "; mounting needs root); AFullDiskKeepsTheGoodFile covers the failing writes";
    }
    // Detaches the mount on every way out, ASSERT failures included. Declared after mountPoint, it
    // runs before the directory is removed.
    const auto unmount = qScopeGuard([&where] { ::umount2(where.constData(), MNT_DETACH); });
    const QString target = mountPoint.filePath(u"cheque.pdf"_qs);
    {
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        // The whole good PDF must land in the small file system before it is filled.
        ASSERT_EQ(copy.write(goodPdf), goodPdf.size());
        ASSERT_TRUE(copy.flush());
    }
    ASSERT_EQ(contentsOf(target), goodPdf);
    {
        // Whatever room is left is taken.
        QFile filler(mountPoint.filePath(u"filler"_qs));
        // Unbuffered, so each 4 KiB block reaches the file system, and the loop stops at the first
        // short or failed write.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
    }
    // The bigger amount needs new room, which the full file system no longer has.
    const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"2500000"_qs, u"--pdf"_qs, target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"No space left on device")) << run.err.toStdString();
    EXPECT_EQ(contentsOf(target), goodPdf);
    // Only the copy and the filler are left: the hidden file of the failed print has been removed.
    EXPECT_EQ(entriesOf(mountPoint.path()), (QStringList{u"cheque.pdf"_qs, u"filler"_qs}));
}

TEST_F(PrintChequeCli, BadUsageExitsWithTwo)
{
    // The cases are: nothing; no amount; no layout; no output; both outputs; an unknown word in
    // --options; a layout that is not a number; an unknown option; a repeated layout; and --pdf
    // with no value.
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
        // Every usage error points to the help command.
        EXPECT_TRUE(run.err.contains(u"cheque-cli --help"));
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

// The page lands where the printer's stored offset moves it (the PDF entry
// here); --offset gives another; each print is logged.
TEST_F(PrintChequeCli, TheStoredOffsetOrTheOneGivenMovesThePageAndEachPrintIsLogged)
{
    // The stored PDF offset of 15, -10 moves the page by 1.5 and -1.0 mm, so stored offsets are in
    // tenths of a millimetre.
    WritePrinterOffset(folder.database(), kPdfOutput, {15, -10}, u"admin"_qs, u"14030512"_qs);
    const QStringList cheque{u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1500000"_qs, u"--pdf"_qs, pdf()};
    const struct
    {
        QStringList extra;
        QPointF moved;
    } cases[] = {{{}, {1.5, -1.0}}, {{u"--offset"_qs, u"2,0.5"_qs}, {2, 0.5}}, {{u"--offset=0,0"_qs}, {0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra.join(u' ').toStdString());
        const CliRun run = runCli(cheque + c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const std::optional<QRectF> box =
            PdfReadBack::colorBox(PdfReadBack::render(pdf(), 300), ChequeColor::toQColor(kAmountFill), 300);
        ASSERT_TRUE(box);
        // The expected places are the stored 100 and 40, plus the fixed 122 and 65, plus the move.
        EXPECT_NEAR(box->left(), 122 + 100 + c.moved.x(), 0.2);
        EXPECT_NEAR(box->top(), 65 + 40 + c.moved.y(), 0.2);
    }
    SqlQuery log(folder.database());
    // Only rows written by this command, in the order they were printed.
    log.prepare(u"select dx, dy, output, layout_id, amount from print_log where source = 'cli' order by id"_qs);
    // The three prints in tenths: the stored offset, then 2,0.5 and 0,0 converted.
    const QList<QPoint> offsets{{15, -10}, {20, 5}, {0, 0}};
    for (const QPoint offset : offsets) {
        ASSERT_TRUE(log.next());
        EXPECT_EQ(QPoint(log.value(0).toInt(), log.value(1).toInt()), offset);
        EXPECT_EQ(log.value(2).toString(), pdf());
        EXPECT_EQ(log.value(3).toInt(), 4);
        EXPECT_EQ(log.value(4).toDouble(), 1500000);
    }
    // Exactly one row per print: no fourth row.
    EXPECT_FALSE(log.next());

    const CliRun refused = runCli(cheque + QStringList{u"--offset"_qs, u"11,0"_qs});
    // An offset of 11 mm is refused with exit 1.
    EXPECT_EQ(refused.exitCode, 1);
}

TEST_F(PrintChequeCli, ABatchFileIsCheckedWholeBeforeItPrintsIntoOnePdf)
{
    const QString csv = folder.path(u"cheques.csv"_qs);
    const auto write = [&](const QByteArray &text) {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The heading, then five rows of 1000 through 5000 for bank 11.
    QByteArray lines = "bank,amount,date,payee\n";
    for (int i = 1; i <= 5; ++i)
        lines += "11," + QByteArray::number(i * 1000) + ",1403/06/31,علي\n";
    write(lines + "11,1O00,1403/06/31,علي\n");
    CliRun run = runCommand(u"print-batch"_qs, {u"--csv"_qs, csv, u"--pdf"_qs, pdf()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"سطر 7، ستون amount"_qs)) << run.err.toStdString();
    // One bad row stops the whole batch before any page is written.
    EXPECT_FALSE(QFile::exists(pdf()));

    write(lines);
    run = runCommand(u"print-batch"_qs, {u"--csv"_qs, csv, u"--options"_qs, u"slashes"_qs, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // One page per row, so five pages.
    ASSERT_EQ(PdfReadBack::pageCount(pdf()), 5);
    // Page 3 carries the third row's 3000 in words.
    EXPECT_TRUE(PdfReadBack::lines(pdf(), 3).join(u'|').contains(PersianWords::AmountToWords(u"3000").trimmed()));

    // print-batch without --csv is a usage error.
    run = runCommand(u"print-batch"_qs, {u"--pdf"_qs, pdf()});
    EXPECT_EQ(run.exitCode, 2);
}

// No output replaces a file the program keeps, whatever the path calls it:
// the database by its name, through a symbolic link to its folder, through a
// hard link elsewhere or another spelling; its journal before it exists; a
// backup; a template. Each printing command exits 1, writes nothing and logs
// nothing.
TEST_F(PrintChequeCli, NoOutputReplacesAFileTheProgramKeeps)
{
    SqlQuery cheque(folder.database());
    // A cheque with id 25 for bank 11, so print-receipt --id 25 reaches its output check.
    cheque.prepare(u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, with_date, amount, vajh, hamel, "
                   u"bank_id) values ('25', 'الف', '345625', '14030501', '14030520', 1, 1500000, 'علي', 0, 11)"_qs);
    cheque.exec();
    ASSERT_TRUE(QDir().mkpath(folder.path(u"backup"_qs)));
    const QString backup = folder.path(u"backup/cheque-14030512-120000.db"_qs);
    {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the backup");
    }
    QTemporaryDir elsewhere;
    const QString alias = elsewhere.filePath(u"alias"_qs);
    // A symbolic link from outside to the program folder itself.
    ASSERT_TRUE(QFile::link(folder.folder(), alias));
    const QString hardLink = elsewhere.filePath(u"hard.pdf"_qs);
    // A hard link to the database outside the program folder, with a .pdf name.
    ASSERT_EQ(
        ::link(QFile::encodeName(folder.path(u"cheque.db"_qs)).constData(), QFile::encodeName(hardLink).constData()),
        0);
    const QByteArray batch = "bank,amount,date,payee\n11,1000,1403/06/31,علي\n";
    // The batch file lies outside the program folder, so only the output path can collide with a
    // kept file.
    const QString csv = elsewhere.filePath(u"cheques.csv"_qs);
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(batch);
    }

    const QString database = folder.path(u"cheque.db"_qs);
    const QString journal = folder.path(u"cheque.db-journal"_qs);
    // The targets are: the database by its own name, through the folder link, through the hard
    // link and with a path that goes through reports and back; the journal, the WAL, the restoring
    // file and the lock, none of which exist yet; the backup; a new file in the backup folder
    // through the link; and the template.
    const QString targets[] = {database,
                               alias + u"/cheque.db"_qs,
                               hardLink,
                               folder.folder() + u"./reports/../cheque.db"_qs,
                               journal,
                               folder.path(u"cheque.db-wal"_qs),
                               folder.path(u"cheque.db.restoring"_qs),
                               folder.path(u"cheque.lock"_qs),
                               backup,
                               alias + u"/backup/new.pdf"_qs,
                               folder.path(u"reports/cheque_print.fr3"_qs)};
    const QList<QStringList> commands = {
        {u"print-cheque"_qs, u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs},
        {u"print-batch"_qs, u"--csv"_qs, csv},
        {u"print-receipt"_qs, u"--id"_qs, u"25"_qs},
    };
    // The bytes of the database, the backup and the template, compared after every run.
    const auto snapshot = [&] {
        QList<QByteArray> contents;
        for (const QString &file : {database, backup, folder.path(u"reports/cheque_print.fr3"_qs)})
            contents.append(contentsOf(file));
        return contents;
    };
    const QList<QByteArray> before = snapshot();
    const QStringList entriesBefore = entriesOf(folder.folder());
    for (const QStringList &command : commands) {
        for (const QString &target : targets) {
            SCOPED_TRACE((command.first() + u" --pdf "_qs + target).toStdString());
            const CliRun run = runCommand(command.first(), command.mid(1) + QStringList{u"--pdf"_qs, target});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(u"از فايل‌هاي خود برنامه است"_qs))
                << run.err.toStdString();
            // Nothing may change, whichever command and target is used.
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(entriesOf(folder.folder()), entriesBefore);
            // The backup folder gains nothing, including the new.pdf that was asked for through
            // the link.
            EXPECT_EQ(entriesOf(folder.path(u"backup"_qs)), QStringList{u"cheque-14030512-120000.db"_qs});
            EXPECT_EQ(logRows(), 0);
        }
    }
    // The program folder itself takes other files.
    const CliRun beside = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--pdf"_qs, pdf()});
    // The check concerns which files are kept, not the folder: an ordinary name in the same folder
    // prints.
    EXPECT_EQ(beside.exitCode, 0) << beside.err.toStdString();
}

// The log names the account the command runs as, whatever $USER says, and
// the file written by its absolute path.
TEST_F(PrintChequeCli, TheLogNamesTheSystemAccountAndTheWholePath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables name another user, so the log must take its name from the process's account.
    environment.insert(u"USER"_qs, u"someone-else"_qs);
    environment.insert(u"LOGNAME"_qs, u"someone-else"_qs);
    QProcess process;
    process.setProcessEnvironment(environment);
    // The output is given relative to the program folder, which is made the working directory.
    process.setWorkingDirectory(folder.folder());
    process.start(
        QStringLiteral(CHEQUE_CLI),
        {u"print-cheque"_qs, u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--pdf"_qs, u"out.pdf"_qs});
    const CliRun run = finished(process);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The account of the effective user id is the name the log must hold.
    const passwd *account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    SqlQuery log(folder.database());
    log.prepare(u"select print_user, output from print_log"_qs);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), QString::fromLocal8Bit(account->pw_name));
    // The relative out.pdf is logged as the absolute path of the same file.
    EXPECT_EQ(log.value(1).toString(), QFileInfo(pdf()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(log.value(1).toString()).isAbsolute());
}

// The hidden file a killed print left beside its target is removed when the
// same target is printed again; a hidden file another writer still holds,
// one of another target and one that is not of our making stay.
TEST_F(PrintChequeCli, AHiddenFileLeftByAKilledPrintIsRemovedNextTime)
{
    // Writes the start of a PDF under a hidden name in the program folder and returns that path.
    const auto make = [&](const QString &name) {
        QFile file(folder.path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 half a cheque");
        return folder.path(name);
    };
    make(u".out.0a1b2c3d4e5f6.pdf"_qs);
    make(u".out.a1b2c3d4e5f6.pdf"_qs);
    const QString held = make(u".out.zzzzzzzzzzzzz.pdf"_qs);
    make(u".out.notes.pdf"_qs);
    make(u".other.0a1b2c3d4e5f6.pdf"_qs);
    make(u".out.0a1b2c3d4e5f6.pdf.txt"_qs);
    // A writer still at work holds a lock on its hidden file.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // Closing the descriptor releases the lock when the test ends.
    const auto release = qScopeGuard([holder] { ::close(holder); });
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    const CliRun run = runCli({u"--layout"_qs, u"4"_qs, u"--amount"_qs, u"1000"_qs, u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Of the six hidden files, only .out.0a1b2c3d4e5f6.pdf and .out.a1b2c3d4e5f6.pdf are removed;
    // the held file and the rest stay, beside the new out.pdf.
    EXPECT_EQ(entriesOf(folder.folder()),
              (QStringList{u".other.0a1b2c3d4e5f6.pdf"_qs, u".out.0a1b2c3d4e5f6.pdf.txt"_qs, u".out.notes.pdf"_qs,
                           u".out.zzzzzzzzzzzzz.pdf"_qs, u"cheque.db"_qs, u"out.pdf"_qs, u"reports"_qs}));
}

// A batch file's faults are named with their line: line ends, characters
// lost before, size, payees the log cannot hold, amounts and dates that are
// not strictly what they should be. Nothing is printed or logged.
TEST_F(PrintChequeCli, ABatchFileIsReadStrictly)
{
    // One valid row, placed before a bad one so that the bad row's line number is greater than 2.
    const QByteArray good = "11,1000,1403/06/31,علي\n";
    struct Case
    {
        const char *name;
        QByteArray file; // the whole file
        QString message;
    };
    const QByteArray heads = "bank,amount,date,payee\n";
    const Case cases[] = {
        {"line ends of CR alone", "bank,amount,date,payee\r11,1000,1403/06/31,علي\r",
         u"سطر 1: پايان سطر تنها نويسه CR"_qs},
        {"a replacement character", heads + good + "11,1000,1403/06/31,عل\xEF\xBF\xBD\n", u"سطر 3: نويسه جايگزين"_qs},
        {"bytes that are not UTF-8", heads + good + good + "11,1000,1403/06/31,\xE1\xEE\n",
         u"سطر 4: بايت‌هايي دارد که UTF-8 نيستند"_qs},
        {"a payee too long", heads + good + "11,1000,1403/06/31," + QByteArray(201, 'a') + "\n",
         u"سطر 3، ستون payee: در وجه 201 نويسه دارد"_qs},
        {"a NUL in the payee", heads + "11,1000,1403/06/31,\"عل" + QByteArray(1, '\0') + "ي\"\n",
         u"سطر 2، ستون payee: در وجه نويسه NUL"_qs},
        {"a payee the database cannot hold", heads + good + "11,1000,1403/06/31,中文\n", u"سطر 3، ستون payee"_qs},
        {"an emoji", heads + "11,1000,1403/06/31,علي 😀\n", u"سطر 2، ستون payee"_qs},
        {"a date of misplaced slashes", heads + "11,1000,140/301/01,علي\n", u"سطر 2، ستون date"_qs},
        {"a date of one slash", heads + "11,1000,14030/101,علي\n", u"سطر 2، ستون date"_qs},
        {"separators between single digits", heads + "11,\"1,0,0,0\",1403/06/31,علي\n", u"سطر 2، ستون amount"_qs},
        {"a separator out of place", heads + "11,\"10,00\",1403/06/31,علي\n", u"سطر 2، ستون amount"_qs},
        {"a sixteenth digit", heads + good + "11,1000000000000000,1403/06/31,علي\n",
         u"سطر 3، ستون amount: مبلغ \u20681000000000000000\u2069 بيش از اندازه بزرگ"_qs},
        {"a sixteenth digit grouped", heads + "11,\"1,000,000,000,000,000\",1403/06/31,علي\n",
         u"سطر 2، ستون amount: مبلغ \u20681000000000000000\u2069 بيش از اندازه بزرگ"_qs},
    };
    // {} as heads makes each case's bytes the whole file, heading included.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString csv = batchFile(c.file, {});
        const CliRun run = runCommand(u"print-batch"_qs, {u"--csv"_qs, csv, u"--pdf"_qs, pdf()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        // A refused batch logs nothing, not even the rows before the bad one.
        EXPECT_EQ(logRows(), 0);
    }

    // Proper groups of three, in either separator, and both date forms print.
    const CliRun run =
        runCommand(u"print-batch"_qs,
                   {u"--csv"_qs,
                    batchFile("11,\"1,000,000\",1403/06/31,علي\n11,\"2٬500\",14030631,علي\n11,999999999999999,,علي\n"),
                    u"--pdf"_qs, pdf()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    SqlQuery amounts(folder.database());
    amounts.prepare(u"select amount from print_log order by id"_qs);
    // Amounts are logged in row order as their whole values.
    for (const double amount : {1000000.0, 2500.0, 999999999999999.0}) {
        ASSERT_TRUE(amounts.next());
        EXPECT_EQ(amounts.value(0).toDouble(), amount);
    }
}

// A file too big or too long is refused before it is read whole.
TEST_F(PrintChequeCli, ABatchFileTooBigIsRefusedUnread)
{
    // A file of the heading alone, which is then enlarged.
    const QString csv = batchFile({});
    {
        // Sparse: the size is there without the disk being filled.
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte over 50 MiB; the refusal names the 50-megabyte limit.
        ASSERT_TRUE(file.resize(50LL * 1024 * 1024 + 1));
    }
    CliRun run = runCommand(u"print-batch"_qs, {u"--csv"_qs, csv, u"--pdf"_qs, pdf()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"50 مگابايت"_qs)) << run.err.toStdString();

    QByteArray lines;
    // 100000 rows after the heading make 100001 lines, the count that the refusal names.
    for (int i = 0; i < 100000; ++i)
        lines += "11,1000,1403/06/31,علي\n";
    run = runCommand(u"print-batch"_qs, {u"--csv"_qs, batchFile(lines), u"--pdf"_qs, pdf()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"100001 سطر"_qs)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    // Neither too-large file prints anything or logs anything.
    EXPECT_EQ(logRows(), 0);
}

// Ctrl+C or SIGTERM in the middle of a long batch: the command stops at once
// (long before the batch could end), ending by the signal, with no output,
// no hidden file and nothing logged.
TEST_F(PrintChequeCli, ASignalStopsABatchWithNothingLeft)
{
    QByteArray lines;
    // 6000 rows: a batch long enough that a signal arrives while it is still printing.
    for (int i = 1; i <= 6000; ++i)
        lines += "11," + QByteArray::number(i * 1000) + ",1403/06/31,علي\n";
    const QString csv = batchFile(lines);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        QProcess process;
        process.start(QStringLiteral(CHEQUE_CLI), {u"print-batch"_qs, u"--csv"_qs, csv, u"--pdf"_qs, pdf()});
        ASSERT_TRUE(process.waitForStarted());
        // Under way: the hidden file is being written.
        const auto writing = [&] {
            const QStringList entries = entriesOf(folder.folder());
            return std::any_of(entries.cbegin(), entries.cend(),
                               [](const QString &name) { return name.startsWith(u".out."); });
        };
        // Checks every 50 ms, up to 600 times (30 s in all), and stops early if the process ends.
        for (int i = 0; i < 600 && !writing() && process.state() == QProcess::Running; ++i)
            QThread::msleep(50);
        ASSERT_TRUE(writing());
        // A further 300 ms, so the signal lands while the hidden file is being written.
        QThread::msleep(300);
        ::kill(pid_t(process.processId()), signal);
        // The process must end within 20 s of the signal.
        ASSERT_TRUE(process.waitForFinished(20000)) << "the batch went on after the signal";
        // A CrashExit means the process ended by the signal itself, not by calling exit.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(u"متوقف شد"_qs));
        EXPECT_FALSE(QFile::exists(pdf()));
        // Only the database, the batch file and reports remain: no PDF and no hidden file.
        EXPECT_EQ(entriesOf(folder.folder()), (QStringList{u"cheque.db"_qs, u"cheques.csv"_qs, u"reports"_qs}));
        EXPECT_EQ(logRows(), 0);
    }
}

} // namespace

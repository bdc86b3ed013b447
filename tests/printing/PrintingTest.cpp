// Printing at scale: the printers' offsets on every printed word, the
// calibration page's crosses, batches from the register and from a CSV
// file, and the print log they write.

#include "ChequeTestFolder.h"
#include "PdfReadBack.h"

#include "accounts/ChequeStatus.h"
#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "platform/fonts/FontSubstitutions.h"
#include "platform/notify/UserError.h"
#include "platform/report/ReportEngine.h"
#include "printing/BatchCsv.h"
#include "printing/CalibrationPage.h"
#include "printing/ChequeBatch.h"
#include "printing/PrintLog.h"
#include "printing/PrinterOffsets.h"
#include "texts/PersianWords.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fonts are substituted once for the suite. Each test gets a new ChequeTestFolder with banks 1 and
// 2 and layout 5, built by newLayout for bank 1 at 175 by 80.
class PrintingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    void SetUp() override
    {
        folder.addBank(1, u"ملي"_qs);
        folder.addBank(2, u"ملت"_qs);
        ChequeDefTable::Insert(folder.database(), ChequeTestFolder::newLayout(5, 1, 175, 80));
    }
    // Clears whatever offset source a test put on the engine, such as the stored offsets switched
    // on below, so it does not reach the next test.
    void TearDown() override { ReportEngine::setOffsetSource({}); }

    static ChequeOptions allOptions() { return {false, true, true, true}; }
    // One cheque on layout 5: 1500000, dated 14030512, with every option that allOptions sets.
    ChequePrintInput input() const
    {
        return ChequePrintInputFor(*ChequeDefTable::ReadById(folder.database(), 5), 1500000, u"14030512"_qs,
                                   u"علي رضايي"_qs, allOptions());
    }
    // Prints input() to a PDF in the test folder and reads its words back with their boxes in
    // millimetres, in the order the reader gives them.
    QList<PdfReadBack::Word> printedWords(const QString &name)
    {
        const QString pdf = folder.path(name);
        PrintCheque(folder.database(), folder.reportsFolder(), input(), ChequeOutput::toPdf(pdf));
        return PdfReadBack::readText(pdf).words;
    }
    void exec(const QString &sql)
    {
        SqlQuery query(folder.database());
        query.prepare(sql);
        query.exec();
    }
    int scalar(const QString &sql)
    {
        SqlQuery query(folder.database());
        query.prepare(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }

    ChequeTestFolder folder;
};

TEST_F(PrintingTest, TheOffsetMovesEveryPrintedWordByExactlyItAndNoneLeavesThePartsPlaces)
{
    const QList<PdfReadBack::Word> plain = printedWords(u"plain.pdf"_qs);
    ASSERT_GT(plain.size(), 10);

    // The stored offsets in use, none stored for PDF: every word where it was.
    UseStoredPrinterOffsets([this] { return &folder.database(); });
    // With no stored row for the PDF output, the boxes must match the plain print exactly, not
    // only nearly.
    const QList<PdfReadBack::Word> zero = printedWords(u"zero.pdf"_qs);
    ASSERT_EQ(zero.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(zero[i].text, plain[i].text);
        EXPECT_EQ(zero[i].mm, plain[i].mm) << zero[i].text.toStdString();
    }

    // 2.5 mm right and 1.3 mm up.
    WritePrinterOffset(folder.database(), kPdfOutput, ParseOffset(u"2.5,-1.3"_qs), u"admin"_qs, u"14030512"_qs);
    EXPECT_EQ(ReadPrinterOffset(folder.database(), kPdfOutput), (PrinterOffset{25, -13}));
    const QList<PdfReadBack::Word> moved = printedWords(u"moved.pdf"_qs);
    ASSERT_EQ(moved.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].text.toStdString());
        EXPECT_EQ(moved[i].text, plain[i].text);
        // Each word moves by the whole offset within 0.02 mm, so no part keeps its own place or
        // moves twice.
        EXPECT_NEAR(moved[i].mm.left() - plain[i].mm.left(), 2.5, 0.02);
        EXPECT_NEAR(moved[i].mm.top() - plain[i].mm.top(), -1.3, 0.02);
    }

    // Back to zero: the row goes.
    WritePrinterOffset(folder.database(), kPdfOutput, {}, u"admin"_qs, u"14030512"_qs);
    EXPECT_TRUE(ReadPrinterOffsets(folder.database()).isEmpty());
}

TEST_F(PrintingTest, OffsetsAreReadAsMillimetresAndRefusedBeyondACentimetre)
{
    // Each row pairs typed text with the tenths it reads as, or nullopt where OffsetError is
    // expected. Persian digits, the Arabic decimal sign and comma, and spaces are read. 0.04
    // rounds to 0 and 0.06 to 1 tenth. 10 mm either way is allowed and 10.1 is not, and a single
    // value or letters are refused.
    const struct
    {
        QString typed;
        std::optional<PrinterOffset> read;
    } cases[] = {
        {u"1.5,-0.8"_qs, PrinterOffset{15, -8}},
        {u" ۲٫۵ ، ۰ "_qs, PrinterOffset{25, 0}},
        {u"-10,10"_qs, PrinterOffset{-100, 100}},
        {u"0.04,0.06"_qs, PrinterOffset{0, 1}},
        {u"10.1,0"_qs, std::nullopt},
        {u"1.5"_qs, std::nullopt},
        {u"a,b"_qs, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // An entry expected to be refused that parses fails on ASSERT_TRUE; one expected to parse
        // that throws fails in the catch.
        try {
            const PrinterOffset offset = ParseOffset(c.typed);
            ASSERT_TRUE(c.read.has_value());
            EXPECT_EQ(offset, *c.read);
        } catch (const OffsetError &error) {
            EXPECT_FALSE(c.read.has_value()) << error.what();
        }
    }
}

// The page printed to PDF and read back as pixels, ten a millimetre: each
// cross's centre and arms are dark where its label says, and the corners
// around it are paper.
TEST_F(PrintingTest, TheCalibrationPagesCrossesLandWhereTheyClaim)
{
    // A4 landscape: the cheque against the right edge, centred from top to
    // bottom, its corner 122 mm from the left and 65 mm from the top.
    const ChequeDef layout = *ChequeDefTable::ReadById(folder.database(), 5);
    // The 122 and 65 follow from 297 - 175 and (210 - 80) / 2 on A4 landscape. Marks 0, 3 and 4
    // sit at 20,20, 155,60 and 88,40 on the cheque.
    ASSERT_TRUE(layout.isLandscape() && !layout.isCustomPaper());
    const QList<CalibrationMark> marks = CalibrationMarks(layout);
    ASSERT_EQ(marks.size(), 5);
    EXPECT_EQ(marks[0].paperMm, QPointF(122 + 20, 65 + 20));
    EXPECT_EQ(marks[3].paperMm, QPointF(122 + 155, 65 + 60));
    EXPECT_EQ(marks[4].paperMm, QPointF(122 + 88, 65 + 40));

    // Once as laid out and once with the whole sheet moved 1.5 mm right and 0.7 mm up; dark() adds
    // the same offset to every place it looks.
    for (const QPointF offset : {QPointF(0, 0), QPointF(1.5, -0.7)}) {
        SCOPED_TRACE(offset.x());
        ReportEngine engine;
        PrepareCalibrationPage(engine, layout);
        engine.setSheetOffset(offset);
        const QString pdf = folder.path(u"calibration.pdf"_qs);
        engine.exportToPdf(pdf);
        // 254 dots per inch is 10 pixels a millimetre, so the 297 mm width is about 2970 pixels.
        const QImage page = PdfReadBack::render(pdf, 254);
        ASSERT_NEAR(page.width(), 2970, 2);
        const auto dark = [&](QPointF mm) {
            // For mark 0 at (142, 85) under offset (1.5, -0.7), this looks at pixel (1435, 843).
            const QPoint at = ((mm + offset) * 10).toPoint();
            // The line is thinner than two pixels: either neighbour will do.
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    // A grey level below 128 anywhere in the 3 by 3 block around the point counts
                    // as ink.
                    if (qGray(page.pixel(at + QPoint(dx, dy))) < 128)
                        return true;
                }
            }
            return false;
        };
        for (const CalibrationMark &mark : marks) {
            const QPointF c = mark.paperMm;
            EXPECT_TRUE(dark(c)) << c.x() << "," << c.y();
            // The arms are checked 2 mm out from the centre in each direction.
            for (const QPointF arm : {QPointF(2, 0), QPointF(-2, 0), QPointF(0, 2), QPointF(0, -2)})
                EXPECT_TRUE(dark(c + arm)) << c.x() << "," << c.y();
            // Not below and right of the centre: the label is there.
            for (const QPointF corner : {QPointF(-1.5, 1.5), QPointF(-1.5, -1.5), QPointF(1.5, -1.5)})
                EXPECT_FALSE(dark(c + corner)) << c.x() << "," << c.y();
        }
    }
}

TEST_F(PrintingTest, ACsvWithABadLineNamesItAndPrintsNothing)
{
    QByteArray csv = "bank,amount,date,payee,sayad\n";
    for (int i = 0; i < 5; ++i)
        csv += "1,\"1,000,000\",1403/06/31,آقاي احمدي,\n";
    csv += "1,12a00,1403/06/31,آقاي احمدي,\n"; // line 7
    csv += "1,1000,1403/06/31,x,\n";
    const struct
    {
        QByteArray file;
        QString told;
    } cases[] = {
        {csv, u"سطر 7، ستون amount"_qs},
        {"bank,amount,date,payee\n1,1000,1403/13/01,x\n", u"سطر 2، ستون date"_qs},
        {"bank,amount,date,payee\n9,1000,,x\n", u"سطر 2، ستون bank"_qs},
        {"layout,amount,date,payee,sayad\n5,1000,,x,123\n", u"سطر 2، ستون sayad"_qs},
        {"layout,amount,date,payee\n5,1000,,\"x\n", u"سطر 2"_qs},
        {"amount,bank,date,payee\n", u"سطر 1"_qs},
        {"bank,amount,date,payee\n1,1000,\n", u"سطر 2، ستون 4"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        try {
            ReadBatchCsv(folder.database(), c.file, std::nullopt);
            ADD_FAILURE() << "read";
        } catch (const BatchFileError &error) {
            EXPECT_TRUE(error.message().startsWith(c.told)) << error.what();
        }
    }
}

// A byte order mark, CRLF line ends and a quoted payee holding a comma must all be read; row i has
// amount i * 1000.
TEST_F(PrintingTest, ACsvOfFiftyChequesGivesFiftyPagesWithTheirAmountsInWords)
{
    QByteArray csv = "\xEF\xBB\xBFlayout,amount,date,payee,sayad\r\n";
    for (int i = 1; i <= 50; ++i)
        csv += QStringLiteral("5,%1,14030512,\"پرداخت، قسط %2\",\r\n").arg(i * 1000).arg(i).toUtf8();
    const BatchPlan plan = ReadBatchCsv(folder.database(), csv, allOptions());
    ASSERT_EQ(plan.cheques.size(), 50);
    EXPECT_EQ(plan.cheques[6].label, u"سطر 8"_qs);
    EXPECT_EQ(plan.cheques[6].payee, u"پرداخت، قسط 7"_qs);

    const QString pdf = folder.path(u"batch.pdf"_qs);
    BatchRequest request{allOptions(), ChequeOutput::toPdf(pdf), PrintSource::Cli, std::nullopt,
                         u"admin"_qs,  folder.reportsFolder()};
    int lastDone = 0;
    // The progress callback returns true to go on and last reports 50 of 50.
    const BatchResult result = PrintBatch(folder.database(), plan, request, [&](int done, int total) {
        EXPECT_EQ(total, 50);
        lastDone = done;
        return true;
    });
    EXPECT_EQ(result.printed, 50);
    EXPECT_EQ(lastDone, 50);
    EXPECT_TRUE(result.skipped.isEmpty());
    ASSERT_EQ(PdfReadBack::pageCount(pdf), 50);
    for (int page = 1; page <= 50; ++page) {
        const QString text = PdfReadBack::lines(pdf, page).join(u'|');
        // Page n carries n * 1000 in words, as PersianWords gives them.
        const QString words = PersianWords::AmountToWords(QString::number(page * 1000)).trimmed();
        EXPECT_TRUE(text.contains(words)) << page << ": " << text.toStdString();
    }
    // A CSV print is logged with source cli, no cheque id and the layout it used, one row per
    // page.
    EXPECT_EQ(scalar(u"select count(*) from print_log where source = 'cli' and cheque_id is null and layout_id = 5"_qs),
              50);
}

TEST_F(PrintingTest, ABatchSkipsDigitalChequesAndPrintsWhatWasRegisteredInTheSayadSystem)
{
    // Cheque 1 is digital; cheque 2 holds exactly what was registered for it.
    exec(u"insert into cheque_book (id, chq_no, chq_date, with_date, amount, vajh, bank_id, sayad_id, cheque_kind, "
         u"sayad_registered, reg_amount, reg_chq_date, reg_vajh, reg_payee_id, reg_payee_id_type, reg_reason_code, "
         u"payee_id, payee_id_type, reason_code) values "
         u"('140300001', '1', '14030512', 1, 1000, 'الف', 1, '1111222233334444', 'digital', null, null, null, null, "
         u"null, null, null, null, null, null), "
         u"('140300002', '2', '14030512', 1, 2000, 'ب', 1, '1111222233335555', null, 1, 2000, '14030512', 'ب', "
         u"'10100302746', 'legal', 'GPPC', '10100302746', 'legal', 'GPPC'), "
         // Registered with 3000; its amount changed since by another tool.
         u"('140300003', '3', '14030512', 1, 3500, 'پ', 1, '1111222233336666', null, 1, 3000, '14030512', 'پ', "
         u"'10100302746', 'legal', 'GPPC', '10100302746', 'legal', 'GPPC')"_qs);
    // Only cheque 2 is planned, with its amount 2000. The digital cheque and the one whose amount
    // no longer matches its registration are listed as skipped, in the order asked.
    const BatchPlan plan = PlanRegisterBatch(folder.database(), {u"140300001"_qs, u"140300002"_qs, u"140300003"_qs},
                                             UserRole::Administrator);
    ASSERT_EQ(plan.cheques.size(), 1);
    EXPECT_EQ(plan.cheques[0].chequeId, u"140300002"_qs);
    EXPECT_EQ(plan.cheques[0].amount, 2000);
    ASSERT_EQ(plan.skipped.size(), 2);
    EXPECT_EQ(plan.skipped[0].reason, u"اين چک ديجيتال است و برگ کاغذي ندارد؛ چاپ نمي شود."_qs);
    EXPECT_TRUE(plan.skipped[1].reason.contains(u"مبلغ آن با آنچه ثبت شده يکي نيست"_qs))
        << plan.skipped[1].reason.toStdString();
}

TEST_F(PrintingTest, ARegisterBatchListsWhatItSkipsLogsWhatItPrintsAndACancelLeavesNothing)
{
    // Four cheques: a plain one, a voided one, one on bank 2 (for which no layout exists) and a
    // delivered one on bank 1.
    exec(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id, status) values "
         u"('140300001', '1', '14030512', 1000, 'الف', 1, null), "
         u"('140300002', '2', '14030512', 2000, 'ب', 1, 'voided'), "
         u"('140300003', '3', '14030512', 3000, 'پ', 2, 'delivered'), "
         u"('140300004', '4', '14030512', 4000, 'ت', 1, 'delivered')"_qs);
    // Id 9 is not in the register, so five ids give two cheques and three skipped, in the order
    // asked.
    const BatchPlan plan = PlanRegisterBatch(
        folder.database(), {u"140300001"_qs, u"140300002"_qs, u"140300003"_qs, u"140300004"_qs, u"9"_qs},
        UserRole::Administrator);
    ASSERT_EQ(plan.cheques.size(), 2);
    EXPECT_EQ(plan.cheques[0].chequeId, u"140300001"_qs);
    // The delivered cheque on bank 1 is still printed, on layout 5.
    EXPECT_EQ(plan.cheques[1].layoutId, 5);
    ASSERT_EQ(plan.skipped.size(), 3);
    EXPECT_EQ(plan.skipped[0].label, u"140300002"_qs);
    EXPECT_TRUE(plan.skipped[0].reason.contains(u"باطل"_qs));
    EXPECT_TRUE(plan.skipped[1].reason.contains(u"نوع چک فعالي ندارد"_qs));
    EXPECT_TRUE(plan.skipped[2].reason.contains(u"در دفتر نيست"_qs));

    const QString pdf = folder.path(u"register.pdf"_qs);
    // No options, and an offset of 5 tenths across, which the log records as dx 5 and dy 0.
    BatchRequest request{{},          ChequeOutput::toPdf(pdf), PrintSource::Batch, PrinterOffset{5, 0},
                         u"admin"_qs, folder.reportsFolder()};
    // The callback answers false once one cheque is done, so the batch stops. No file is written
    // and no log row is kept for the cheque already printed.
    const BatchResult cancelled = PrintBatch(folder.database(), plan, request, [](int done, int) { return done < 1; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(scalar(u"select count(*) from print_log"_qs), 0);

    const BatchResult result = PrintBatch(folder.database(), plan, request);
    EXPECT_EQ(result.printed, 2);
    EXPECT_EQ(result.skipped.size(), 3);
    EXPECT_EQ(PdfReadBack::pageCount(pdf), 2);
    const PrintHistory history = ReadPrintHistory(folder.database(), u"140300004"_qs);
    EXPECT_EQ(history.count, 1);
    EXPECT_EQ(history.lastUser, u"admin"_qs);
    EXPECT_EQ(history.lastOutput, pdf);
    EXPECT_EQ(scalar(u"select count(*) from print_log where source = 'batch' and dx = 5 and dy = 0"_qs), 2);
    // One earlier print makes the reprint question mention it once; the voided cheque, never
    // printed, gets no question.
    EXPECT_TRUE(ReprintQuestion(history).contains(u"1 بار"_qs)) << ReprintQuestion(history).toStdString();
    EXPECT_EQ(ReprintQuestion(ReadPrintHistory(folder.database(), u"140300002"_qs)), QString());
}

// A print is logged exactly when it is out: a row that cannot be stored (a
// payee the code page cannot hold) stops the print before anything is
// written, and a log that fails as it is written (refused here by a trigger
// of the test's) leaves no file; the designer's print and the batches alike.
TEST_F(PrintingTest, ACheckOrALogThatFailsLeavesNoOutput)
{
    exec(u"insert into cheque_book (id, chq_no, chq_date, amount, vajh, bank_id) values "
         u"('140300001', '1', '14030512', 1000, 'الف', 1)"_qs);
    const QString pdf = folder.path(u"out.pdf"_qs);
    // The designer's path prints one registered cheque with the payee given. The batch path prints
    // the same cheque from the register plus a CSV-style row with that payee.
    const auto designer = [&](const QString &payee) {
        ChequePrintInput printed = input();
        printed.payee = payee;
        PrintLoggedCheque(folder.database(), folder.reportsFolder(), u"140300001"_qs, printed, ChequeOutput::toPdf(pdf),
                          PrintSource::Designer, u"admin"_qs);
    };
    const auto batch = [&](const QString &payee) {
        BatchPlan plan = PlanRegisterBatch(folder.database(), {u"140300001"_qs}, UserRole::Administrator);
        // A row with no cheque id, on layout 5 for 2000, as a CSV line would give.
        plan.cheques.append({u"سطر 2"_qs, QString(), 5, 2000, u"14030512"_qs, payee});
        const BatchResult result =
            PrintBatch(folder.database(), plan,
                       {{}, ChequeOutput::toPdf(pdf), PrintSource::Batch, {}, u"admin"_qs, folder.reportsFolder()});
        EXPECT_EQ(result.printed, 2);
    };
    const struct
    {
        const char *name;
        std::function<void(const QString &payee)> print;
    } paths[] = {{"designer", designer}, {"batch", batch}};
    for (const auto &path : paths) {
        SCOPED_TRACE(path.name);
        QFile::remove(pdf);
        // Chinese text, an emoji and 201 letters are each refused with UserError before any file
        // appears.
        for (const QString &payee : {u"中文"_qs, u"علي 😀"_qs, QString(201, u'ب')}) {
            EXPECT_THROW(path.print(payee), UserError) << payee.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        }
        // A trigger that makes every print_log insert fail, in plpgsql on a server copy and in
        // SQLite's form otherwise.
        if (TestServerCopy::OnServer()) {
            exec(u"create or replace function log_full() returns trigger language plpgsql as $$ "
                 "begin raise exception 'disk full'; end $$"_qs);
            exec(u"create trigger log_full before insert on print_log for each row execute function log_full()"_qs);
        } else {
            exec(u"create trigger log_full before insert on print_log begin select raise(abort, 'disk full'); end"_qs);
        }
        // With the log failing, the print throws and leaves no file; once the trigger is dropped
        // the log is still empty.
        EXPECT_ANY_THROW(path.print(u"علي"_qs));
        EXPECT_FALSE(QFile::exists(pdf));
        exec(TestServerCopy::OnServer() ? u"drop trigger log_full on print_log"_qs : u"drop trigger log_full"_qs);
        EXPECT_EQ(scalar(u"select count(*) from print_log"_qs), 0);

        // Without the trigger the same print writes the file and its log rows; the rows are
        // deleted so the next path starts empty.
        path.print(u"علي"_qs);
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_GT(scalar(u"select count(*) from print_log"_qs), 0);
        exec(u"delete from print_log"_qs);
    }
    // Only the database and the last output remain, with no hidden or partly written file.
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"cheque.db"_qs, u"out.pdf"_qs}));
}

} // namespace

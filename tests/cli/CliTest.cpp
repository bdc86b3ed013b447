/*
 * Runs cheque-cli, whose path comes from CHEQUE_CLI, as a child process and checks its output
 * lines, its error text and its exit code. The exit code is 0 on success, 1 when an operand fails
 * or output cannot be written, and 2 for bad usage. runCli feeds the optional standard input, then
 * closes it so the program sees its end. Standard output can be sent to /dev/full or closed in the
 * child, so that write failures can be caught.
 */
#include "texts/SolarHijri.h"

#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the program does not start or does not exit normally.
struct CliRun
{
    int exitCode = -1;
    QStringList out; // standard output, a line each
    QString err;
};

// How standard output is given to the program.
enum class Output { Pipe, FullDisk, Closed };

CliRun runCli(const QStringList &args, const QByteArray &input = {}, Output output = Output::Pipe)
{
    QProcess process;
    // /dev/full fails every write with "No space left on device". The modifier runs in the child
    // before the program starts, so the program has no standard output and its writes fail with
    // "Bad file descriptor".
    if (output == Output::FullDisk)
        process.setStandardOutputFile(u"/dev/full"_qs);
    else if (output == Output::Closed)
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    process.start(QStringLiteral(CHEQUE_CLI), args);
    // A program that does not start gives a default CliRun: exit code -1 and no lines.
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Without the end of input, a command that reads standard input would wait out the 60-second
    // limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Only the last newline goes, so a failed operand's blank line stays in place, as in
    // "5\n\n10\n" giving three lines. An empty output gives one empty line, not an empty list.
    if (out.endsWith(u'\n'))
        out.chop(1);
    run.out = out.split(u'\n');
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(Cheque_cli, ConvertsEveryOperandToOneLine)
{
    // Persian digits such as ۲۵۰۰ convert like 2500.
    const CliRun words = runCli({u"words"_qs, u"21"_qs, u"1000"_qs, u"۲۵۰۰"_qs});
    EXPECT_EQ(words.exitCode, 0);
    EXPECT_EQ(words.out, (QStringList{u"بيست ويک "_qs, u"يک هزار"_qs, u"دو هزاروپانصد"_qs}));

    const CliRun shamsi = runCli({u"shamsi"_qs, u"2029/03/20"_qs, u"2013/08/05"_qs});
    EXPECT_EQ(shamsi.exitCode, 0);
    EXPECT_EQ(shamsi.out, (QStringList{u"14080101"_qs, u"13920514"_qs}));

    const CliRun dateWords = runCli({u"date-words"_qs, u"--day"_qs, u"--month"_qs, u"--year"_qs, u"13920514"_qs});
    EXPECT_EQ(dateWords.exitCode, 0);
    EXPECT_EQ(dateWords.out, QStringList{u"چهاردهم مرداد ماه سال هزاروسيصدونودودو"_qs});

    const CliRun slash = runCli({u"slash"_qs, u"13920514"_qs, u"920514"_qs, u"1392/05/14"_qs});
    EXPECT_EQ(slash.exitCode, 0);
    // The operand that already has slashes gives an empty line, yet the exit code stays 0.
    EXPECT_EQ(slash.out, (QStringList{u"1392/05/14"_qs, u"92/05/14"_qs, QString()}));

    // receipt-words turns -5 into five, while words fails on it in the next test.
    const CliRun receipt = runCli({u"receipt-words"_qs, u"-5"_qs, u"1000"_qs});
    EXPECT_EQ(receipt.exitCode, 0);
    EXPECT_EQ(receipt.out, (QStringList{u"مبلغ به حروف (ريال ) : پنج "_qs, u"مبلغ به حروف (ريال ) : يك هزار"_qs}));

    const CliRun today = runCli({u"today"_qs});
    EXPECT_EQ(today.exitCode, 0);
    EXPECT_EQ(today.out, QStringList{SolarHijri::TodayShamsi()});
}

TEST(Cheque_cli, AFailedOperandLeavesAnEmptyLineAndExitsWithOne)
{
    // Of the six lines of input, -5, 12.5 and 1E+15 fail, which makes three errors. The 16-digit
    // number still converts, and the last line converts despite its carriage return.
    const CliRun run = runCli({u"words"_qs}, "5\n-5\n12.5\n1E+15\n1234567890123456\n10\r\n");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.out.size(), 6);
    EXPECT_EQ(run.out[0], u"پنج ");
    EXPECT_EQ(run.out[1], QString());
    EXPECT_EQ(run.out[2], QString());
    EXPECT_EQ(run.out[3], QString());
    EXPECT_TRUE(run.out[4].startsWith(u"يک ودويست وسي وچهارتريليارد"));
    EXPECT_EQ(run.out[5], u"ده ");
    EXPECT_EQ(run.err.count(u"error: "_qs), 3);
    EXPECT_TRUE(run.err.contains(u"«-5»"));

    // 2013/02/29 is no date, so its line is empty and the exit code is 1.
    const CliRun dates = runCli({u"shamsi"_qs}, "2013/02/29\n2013/03/21\n");
    EXPECT_EQ(dates.exitCode, 1);
    EXPECT_EQ(dates.out, (QStringList{QString(), u"13920101"_qs}));

    const CliRun wrongLength = runCli({u"date-words"_qs, u"1392051"_qs});
    EXPECT_EQ(wrongLength.exitCode, 1);
    EXPECT_TRUE(wrongLength.err.startsWith(u"error: "));
}

// Output that cannot be written is an error, never a silent exit 0: a full
// disk, a standard output the program was started without.
TEST(Cheque_cli, OutputThatCannotBeWrittenIsAnError)
{
    struct Case
    {
        const char *what;
        QStringList args;
        QByteArray input;
    };
    const Case cases[] = {
        {"operands", {u"words"_qs, u"21"_qs, u"1000"_qs}, {}},
        {"lines of standard input", {u"shamsi"_qs}, QByteArray("2013/08/05\n").repeated(2000)},
        {"today", {u"today"_qs}, {}},
        {"help", {u"--help"_qs}, {}},
    };
    for (const Case &c : cases) {
        for (const auto &[output, reason] : {std::pair{Output::FullDisk, "No space left on device"},
                                             std::pair{Output::Closed, "Bad file descriptor"}}) {
            SCOPED_TRACE(std::string(c.what)
                         + (output == Output::FullDisk ? " to a full disk" : " to a closed output"));
            const CliRun run = runCli(c.args, c.input, output);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith(u"error: ")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(reason))) << run.err.toStdString();
            // The failure is told once, not once for each line that was not written.
            EXPECT_EQ(run.err.count(u"error: "_qs), 1) << run.err.toStdString();
        }
    }
}

// An operand is at most 1000 characters: a longer one fails with its reason
// (without being turned into words) and the others still convert.
TEST(Cheque_cli, OverlongOperandsFail)
{
    // A 4 MiB operand, far past the 1000-character limit.
    const QByteArray megabytes(4 * 1024 * 1024, '7');
    const CliRun fromInput = runCli({u"words"_qs}, "5\n" + megabytes + "\n10\n");
    EXPECT_EQ(fromInput.exitCode, 1);
    EXPECT_EQ(fromInput.out, (QStringList{u"پنج "_qs, QString(), u"ده "_qs}));
    EXPECT_EQ(fromInput.err.count(u"error: "_qs), 1);
    EXPECT_TRUE(fromInput.err.contains(u"1000")) << fromInput.err.toStdString();

    // 1001 characters is one past the limit.
    const CliRun fromArguments = runCli({u"date-words"_qs, QString(1001, u'1'), u"13920514"_qs});
    EXPECT_EQ(fromArguments.exitCode, 1);
    EXPECT_EQ(fromArguments.out, (QStringList{QString(), u"چهارده مرداد هزاروسيصدونودودو"_qs}));
    EXPECT_TRUE(fromArguments.err.contains(u"1000")) << fromArguments.err.toStdString();
}

TEST(Cheque_cli, ADateWithOneSlashGivesTheMarkerAndAWarning)
{
    // With one slash, the marker takes the operand's line, a warning goes to standard error, and
    // the exit code stays 0.
    const CliRun run = runCli({u"date-words"_qs, u"1392/0514"_qs, u"13920514"_qs});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, (QStringList{u"فرمت اشتباه !!!"_qs, u"چهارده مرداد هزاروسيصدونودودو"_qs}));
    EXPECT_TRUE(run.err.contains(u"warning: فرمت تاريخ اشتباه است"));
}

TEST(Cheque_cli, BadUsageExitsWithTwo)
{
    // No arguments, an unknown command, a date option given to words, and today given an operand.
    const QList<QStringList> misuses = {
        {},
        {u"sum"_qs, u"1"_qs},
        {u"words"_qs, u"--day"_qs, u"1"_qs},
        {u"today"_qs, u"1"_qs},
    };
    for (const QStringList &args : misuses) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"--help"));
    }
    const CliRun help = runCli({u"--help"_qs});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *command : {"words", "receipt-words", "shamsi", "date-words", "slash", "today"})
        EXPECT_TRUE(help.out.join(u'\n').contains(QString::fromLatin1(command))) << command;
}

} // namespace

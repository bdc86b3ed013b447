/*
 * Drives DownloadFile against a local UpdateSiteServer, then checks the DownloadResult, the
 * folder's contents and what the ProgressWindow showed. Each Answer sets a body and how the server
 * misbehaves: no length, stalling, closing early, error statuses, redirects or a generated body.
 * DownloadFile optionally takes a progress window, a time-out and a size limit.
 * DownloadFailureText turns a result into the user's message. MsgDlgTesting records and answers
 * dialogs, so it is reset around every test.
 */
#include "UpdateSiteServer.h"

#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/update/DownloadFile.h"
#include "ui/update/ProgressWindow.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

QByteArray PackageBytes(int size)
{
    // i * 7 alone repeats every 256 bytes; adding i / 251 shifts it every 251 bytes, so a chunk
    // misplaced by a multiple of 256 would not match.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // Empty for a missing file, unlike ReadTestFile.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts how often a window was shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // false lets the show event carry on to the window.
        return false;
    }
};

class DownloadFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        MsgDlgTesting::reset();
    }
    void TearDown() override { MsgDlgTesting::reset(); }

    // baseUrl already ends in a slash (the redirect test appends to it directly), so the path's
    // leading slash is dropped.
    QString url(const QString &path) const { return m_site.baseUrl() + path.mid(1); }
    QString target() const { return m_dir.filePath(u"package.zip"_qs); }
    // Everything in the folder, hidden files included.
    QStringList folderEntries() const
    {
        // Hidden entries are listed so a leftover partial file under a dot name would show.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        return texts;
    }

    QTemporaryDir m_dir;
    UpdateSiteServer m_site;
};

TEST_F(DownloadFileTest, WholeFileWithItsSizeShowsTheProgressWindow)
{
    const QByteArray body = PackageBytes(300000);
    m_site.setAnswer(u"/downloads/p.zip"_qs, {body});
    QFile::remove(target());
    {
        // An existing package must be wholly replaced by the download.
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older package that is replaced");
    }

    ProgressWindow progress;
    ShowCounter counter;
    progress.installEventFilter(&counter);
    const DownloadResult result = DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress);
    EXPECT_EQ(result.end, DownloadResult::End::Complete);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(DownloadFailureText(result, u"بسته"_qs), QString());

    EXPECT_EQ(ReadAll(target()), body);
    // Only package.zip remains; no partial or temporary file is left.
    EXPECT_EQ(folderEntries(), QStringList{u"package.zip"_qs});
    // Shown exactly once, and hidden again when the download ends.
    EXPECT_EQ(counter.shows, 1);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.operationLabel()->text(), u"در حال دانلود فايل ، لطفا کمي صبر کنيد"_qs);
    // 300000 bytes are 292.97 KB.
    EXPECT_EQ(progress.sizeLabel()->text(), u"File Size: 293 KB"_qs);
    // The bar counts bytes up to the announced length.
    EXPECT_EQ(progress.progressBar()->maximum(), 300000);
    EXPECT_EQ(progress.progressBar()->value(), 300000);
    EXPECT_TRUE(shownTexts().isEmpty());

    // Always from the server, as the program.
    const QByteArray headers = m_site.lastRequestHeaders();
    EXPECT_TRUE(headers.contains("cache-control: no-cache")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("pragma: no-cache")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("user-agent: test_update_ui")) << headers.toStdString();
}

// Without a size the window still shows, with a bar that only moves and the
// stop button, and the whole file comes.
TEST_F(DownloadFileTest, WithoutContentLengthTheWholeFileComesWithTheStopButtonShown)
{
    const QByteArray body = PackageBytes(200000);
    UpdateSiteServer::Answer answer{body};
    answer.contentLength = false;
    m_site.setAnswer(u"/downloads/p.zip"_qs, answer);

    ProgressWindow progress;
    ShowCounter counter;
    progress.installEventFilter(&counter);
    EXPECT_EQ(DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress).end, DownloadResult::End::Complete);
    EXPECT_EQ(ReadAll(target()), body);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_TRUE(progress.stopButton()->isVisibleTo(&progress));
    // A maximum of 0 makes the bar a busy indicator, with no length to measure against.
    EXPECT_EQ(progress.progressBar()->maximum(), 0);
    EXPECT_EQ(progress.sizeLabel()->text(), u"اندازه فايل را سايت نگفته است"_qs);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(DownloadFileTest, StopButtonAnsweredYesLeavesNoFile)
{
    UpdateSiteServer::Answer answer{PackageBytes(500000)};
    // The server sends 100000 bytes and then stops sending, keeping the transfer open.
    answer.stallAfter = 100000;
    m_site.setAnswer(u"/downloads/p.zip"_qs, answer);

    ProgressWindow progress;
    bool pressed = false;
    // The button is pressed once the window shows what has come so far.
    QTimer poll;
    // Polled every 10 ms, it presses once, only after the bar has shown 100000 bytes; the Yes is
    // queued before the click so the confirmation gets it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pressed || !progress.isVisible() || progress.progressBar()->value() < 100000)
            return;
        pressed = true;
        MsgDlgTesting::setNextAnswer(mrYes);
        QTest::mouseClick(progress.stopButton(), Qt::LeftButton);
    });
    poll.start(10);
    const DownloadResult result = DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress);
    poll.stop();
    EXPECT_EQ(result.end, DownloadResult::End::Stopped);
    EXPECT_TRUE(result.opened);
    // A stop by the user is not a failure and has no failure text.
    EXPECT_EQ(DownloadFailureText(result, u"بسته"_qs), QString());

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_EQ(shownTexts(), QStringList{u"آيا مطمئن هستيد؟"_qs});
    // The part already received is removed.
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
}

// The stop question stays open while the rest of the file arrives; a Yes
// given then still stops the transfer and leaves no file.
TEST_F(DownloadFileTest, StopAnsweredYesAfterTheLastBytesLeavesNoFile)
{
    m_site.setAnswer(u"/downloads/p.zip"_qs, UpdateSiteServer::Answer{PackageBytes(200000)});

    ProgressWindow progress;
    bool pressed = false;
    // The button is pressed as the window shows, and its question stays open
    // (a loop of its own) while the file completes.
    struct OnShow : QObject
    {
        std::function<void()> action;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // At once, once the window has shown itself (its show step clears
            // the stop flag): a posted call could come after the transfer
            // had already ended.
            if (event->type() == QEvent::ShowToParent && action)
                std::exchange(action, {})();
            return false;
        }
    } onShow;
    onShow.action = [&] {
        pressed = true;
        // This nested loop runs 500 ms, while the window's show is still being handled, and the
        // rest of the file arrives meanwhile.
        QEventLoop question;
        QTimer::singleShot(500, &question, &QEventLoop::quit);
        question.exec();
        MsgDlgTesting::setNextAnswer(mrYes);
        QTest::mouseClick(progress.stopButton(), Qt::LeftButton);
    };
    progress.installEventFilter(&onShow);
    // The file had completed, yet the Yes makes the result Stopped.
    EXPECT_EQ(DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress).end, DownloadResult::End::Stopped);

    ASSERT_TRUE(pressed);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
}

TEST_F(DownloadFileTest, StopButtonAnsweredNoGoesOn)
{
    ProgressWindow progress;
    progress.show();
    MsgDlgTesting::setNextAnswer(mrNo);
    QTest::mouseClick(progress.stopButton(), Qt::LeftButton);
    // No leaves the flag clear and the window open.
    EXPECT_FALSE(progress.cancelled());
    EXPECT_EQ(shownTexts(), QStringList{u"آيا مطمئن هستيد؟"_qs});
    EXPECT_TRUE(progress.isVisible());
}

TEST_F(DownloadFileTest, ASilentServerEndsAfterTheTimeOut)
{
    struct Case
    {
        const char *name;
        UpdateSiteServer::Answer answer;
        bool opened;
    };
    UpdateSiteServer::Answer silent;
    silent.silent = true;
    UpdateSiteServer::Answer stalled{PackageBytes(50000)};
    stalled.stallAfter = 1000;
    const Case cases[] = {
        {"never answers", silent, false},
        {"stops sending", stalled, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_site.setAnswer(u"/downloads/p.zip"_qs, c.answer);
        ProgressWindow progress;
        // A 300 ms time-out keeps the cases short; opened tells whether the server answered before
        // going quiet.
        const DownloadResult result = DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress, 300);
        EXPECT_EQ(result.end, DownloadResult::End::TimedOut);
        EXPECT_EQ(result.opened, c.opened);
        // Told once, by the caller, that knows what the file was for.
        EXPECT_TRUE(shownTexts().isEmpty());
        EXPECT_EQ(DownloadFailureText(result, u"بسته"_qs),
                  u"بسته دريافت نشد: سايت در 1 ثانيه پاسخي نداد؛ بعدا دوباره سعي کنيد."_qs);
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
    }
}

// Every other way a transfer ends short says which it was, and leaves no file.
TEST_F(DownloadFileTest, EachFailureIsReportedAndWritesNothing)
{
    struct Case
    {
        const char *name;
        UpdateSiteServer::Answer answer;
        qint64 maxBytes;
        DownloadResult::End end;
        int status;
        bool opened;
        // A part of the text told to the user.
        QString why;
    };
    const UpdateSiteServer::Answer missing = UpdateSiteServer::ErrorStatus(404);
    const UpdateSiteServer::Answer serverError = UpdateSiteServer::ErrorStatus(500);
    // A redirect to a file: address, to be refused rather than followed.
    const UpdateSiteServer::Answer toFile = UpdateSiteServer::RedirectTo("file:///etc/passwd");
    UpdateSiteServer::Answer cut{PackageBytes(50000)};
    cut.closeAfter = 1000;
    UpdateSiteServer::Answer announcedLarge{PackageBytes(50000)};
    UpdateSiteServer::Answer unannouncedLarge;
    // 128 MiB generated with no length given, so only counting as it arrives can find it too
    // large.
    unannouncedLarge.generatedSize = qint64(128) * 1024 * 1024;
    unannouncedLarge.contentLength = false;
    // maxBytes is 0 where the limit plays no part; 40 * 1024 = 40960 is below the 50000 announced,
    // and 1 MiB is far below 128 MiB.
    const Case cases[] = {
        {"404", missing, 0, DownloadResult::End::ErrorStatus, 404, false, u"اين فايل در سايت نيست (پاسخ 404 سايت)"_qs},
        {"500", serverError, 0, DownloadResult::End::ErrorStatus, 500, false, u"سايت با خطاي 500 پاسخ داد"_qs},
        {"redirect to a file", toFile, 0, DownloadResult::End::RefusedRedirect, 0, false, u"file:///etc/passwd"_qs},
        {"cut short", cut, 0, DownloadResult::End::Broken, 0, true, u"قطع شد"_qs},
        {"larger than announced", announcedLarge, 40 * 1024, DownloadResult::End::TooLarge, 0, true, u"40 کيلوبايت"_qs},
        {"larger as it arrives", unannouncedLarge, 1024 * 1024, DownloadResult::End::TooLarge, 0, true,
         u"1 مگابايت"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_site.setAnswer(u"/downloads/p.zip"_qs, c.answer);
        ProgressWindow progress;
        const DownloadResult result = DownloadFile(url(u"/downloads/p.zip"_qs), target(), &progress, 5000, c.maxBytes);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.httpStatus, c.status);
        EXPECT_EQ(result.opened, c.opened);
        const QString text = DownloadFailureText(result, u"بسته"_qs);
        EXPECT_TRUE(text.startsWith(u"بسته دريافت نشد: "_qs)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
        EXPECT_TRUE(shownTexts().isEmpty());
    }
    // The generated file stopped near its limit, far from its end.
    EXPECT_LT(m_site.generatedBytesSent(u"/downloads/p.zip"_qs), qint64(64) * 1024 * 1024);

    // A server that is not there at all.
    const QString address = url(u"/downloads/p.zip"_qs);
    // Closing the server leaves the address refusing connections; this call passes no progress
    // window.
    m_site.close();
    const DownloadResult result = DownloadFile(address, target());
    EXPECT_EQ(result.end, DownloadResult::End::NotConnected);
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(DownloadFailureText(result, u"بسته"_qs).contains(u"ارتباط با سايت برقرار نشد"_qs));
    EXPECT_TRUE(folderEntries().isEmpty());
}

// A redirect to another web address is followed.
TEST_F(DownloadFileTest, ARedirectOnTheWebIsFollowed)
{
    // A 301 to another http address on the same server.
    m_site.setAnswer(u"/downloads/p.zip"_qs,
                     UpdateSiteServer::RedirectTo(m_site.baseUrl().toUtf8() + "downloads/q.zip", 301));
    m_site.setAnswer(u"/downloads/q.zip"_qs, {PackageBytes(1000)});
    EXPECT_EQ(DownloadFile(url(u"/downloads/p.zip"_qs), target()).end, DownloadResult::End::Complete);
    EXPECT_EQ(ReadAll(target()), PackageBytes(1000));
}

TEST(ProgressFormTest, SpeedAndSizeTexts)
{
    struct Case
    {
        qint64 total;
        int elapsed;
        const char16_t *text;
    };
    // Up to 1024 bytes per second the text is the bare number; above it, KB/S with two decimals
    // plus the total in grouped KB. Zero seconds gives "0" whatever the total; 3 MiB over 2 s
    // gives 1536.00 KB/S and 3,072 KB.
    const Case cases[] = {
        {0, 0, u"0"},
        {5000, 0, u"0"},
        {1024, 1, u"1024"},
        {1025, 1, u"1.00 KB/S  Downloaded: 1 KB"},
        {3 * 1024 * 1024, 2, u"1536.00 KB/S  Downloaded: 3,072 KB"},
        {1500, 2, u"750"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressWindow::SpeedText(c.total, c.elapsed), QString::fromUtf16(c.text)) << c.total;

    // Halves go to the even neighbour.
    EXPECT_EQ(ProgressWindow::SizeText(512), u"File Size: 0 KB"_qs);
    EXPECT_EQ(ProgressWindow::SizeText(1536), u"File Size: 2 KB"_qs);
    EXPECT_EQ(ProgressWindow::SizeText(2560), u"File Size: 2 KB"_qs);
    EXPECT_EQ(ProgressWindow::SizeText(2561), u"File Size: 3 KB"_qs);
    // 1234567890 / 1024 = 1205632.7, which rounds to 1,205,633.
    EXPECT_EQ(ProgressWindow::SizeText(1234567890), u"File Size: 1,205,633 KB"_qs);
}

TEST(ProgressFormTest, TheWindowAsItOpens)
{
    ProgressWindow progress;
    EXPECT_EQ(progress.windowTitle(), u"عمليات در حال انجام"_qs);
    EXPECT_EQ(progress.layoutDirection(), Qt::RightToLeft);
    // No close, minimize, maximize or system-menu buttons.
    EXPECT_FALSE(progress.windowFlags()
                 & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    EXPECT_EQ(progress.operationLabel()->text(), u"شرح عمليات"_qs);
    EXPECT_EQ(progress.sizeLabel()->text(), u"شمارنده"_qs);
    EXPECT_EQ(progress.speedLabel()->text(), u"شمارنده"_qs);
    EXPECT_EQ(progress.elapsedLabel()->text(), u"زمان سپري شده"_qs);
    EXPECT_EQ(progress.stopButton()->text(), u"قطع عمليات"_qs);

    progress.show();
    EXPECT_FALSE(progress.cancelled());
    // Esc does not close it; the stop button is the way out.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    // The line after the first tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.elapsedLabel()->text() != u"زمان سپري شده"_qs; }, 5000));
    EXPECT_TRUE(progress.elapsedLabel()->text().startsWith(u"Time left : 0 0 "_qs))
        << progress.elapsedLabel()->text().toStdString();
}

} // namespace

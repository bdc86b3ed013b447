// The web-site check, against a local server only.

#include "ShellTestSupport.h"

#include "desktop/ShellSettings.h"
#include "desktop/SiteCheck.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Runs one asynchronous check and returns its answer.
bool checkOnce(const QUrl &base, int timeoutMs = 2000)
{
    SiteCheck check(base);
    check.setTimeout(timeoutMs);
    QSignalSpy finished(&check, &SiteCheck::finished);
    check.start();
    // Right after start the check is either still waiting, or has already sent finished once, or
    // was given a base that is not http, such as the unparsable text in the errors test.
    EXPECT_TRUE(check.isRunning() || finished.count() == 1 || base.scheme() != u"http"_qs);
    // The spy waits three seconds beyond the check's own timeout, so a check that gives up on a
    // silent server still reports before the wait ends.
    EXPECT_TRUE(finished.wait(timeoutMs + 3000));
    // The answer is the bool argument of the single finished signal; with no signal, or more than
    // one, the result is false.
    return finished.count() == 1 && finished.at(0).at(0).toBool();
}

} // namespace

TEST(SiteCheckTest, AnAnsweringSiteIsAvailable)
{
    LocalHttpServer site;
    EXPECT_TRUE(checkOnce(QUrl(site.baseUrl())));
    // One check makes one request, for check_avail.html directly under the base folder.
    EXPECT_EQ(site.requestedPaths(), QStringList{u"/check_avail.html"_qs});

    // A base address without a closing slash still names a folder.
    EXPECT_TRUE(checkOnce(QUrl(site.baseUrl() + u"cheque"_qs)));
    EXPECT_EQ(site.requestedPaths().last(), u"/cheque/check_avail.html"_qs);
}

TEST(SiteCheckTest, ErrorsAndSilenceMeanNotAvailable)
{
    LocalHttpServer missing(404);
    EXPECT_FALSE(checkOnce(QUrl(missing.baseUrl())));

    LocalHttpServer silent(0);
    // The timeout is cut to 300 ms; the server did get the request, so the false comes from
    // waiting and not from a refused connection.
    EXPECT_FALSE(checkOnce(QUrl(silent.baseUrl()), 300));
    EXPECT_EQ(silent.requestedPaths().size(), 1);

    quint16 closedPort = 0;
    {
        // The server is destroyed at the end of this block, so nothing listens on its port any
        // more and the check meets a refused connection.
        LocalHttpServer gone;
        closedPort = gone.serverPort();
    }
    EXPECT_FALSE(checkOnce(QUrl(u"http://127.0.0.1:%1/"_qs.arg(closedPort))));
    EXPECT_FALSE(checkOnce(QUrl(u"not an address"_qs)));
}

TEST(SiteCheckTest, TheWaitingCheckKeepsTheEventLoopRunning)
{
    LocalHttpServer silent(0);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // With a ticker firing every 20 ms, at least 5 ticks during the 400 ms wait show that the wait
    // runs the event loop.
    EXPECT_FALSE(SiteAvailable(QUrl(silent.baseUrl()), 400));
    EXPECT_GE(ticks, 5);

    LocalHttpServer site;
    EXPECT_TRUE(SiteAvailable(QUrl(site.baseUrl())));
}

TEST(SiteCheckTest, TheBaseAddressIsASettingWithADefault)
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    // The config folder is empty, so the default base applies.
    EXPECT_EQ(ShellSettings::SiteBaseUrl(), QUrl(QString::fromLatin1(ShellSettings::DefaultSiteBaseUrl)));
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
        settings.setValue(u"site/base_url"_qs, u"http://127.0.0.1:9/cheque/"_qs);
    }
    EXPECT_EQ(ShellSettings::SiteBaseUrl(), QUrl(u"http://127.0.0.1:9/cheque/"_qs));

    LocalHttpServer site;
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
        settings.setValue(u"site/base_url"_qs, site.baseUrl() + u"cheque/"_qs);
    }
    // Without arguments the check reads the base from the setting just written.
    EXPECT_TRUE(SiteAvailable());
    EXPECT_EQ(site.requestedPaths(), QStringList{u"/cheque/check_avail.html"_qs});
}

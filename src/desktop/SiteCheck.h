#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Whether the maker's web site answers: an HTTP GET of check_avail.html under
// the site's base address, whose content is ignored. Any error, or no answer
// within the time-out, counts as "not available".
//
// The check runs while the event loop goes on, so no window freezes; the
// answer comes with finished().
//
//   auto *check = new SiteCheck(SiteBaseUrl(), this);
//   connect(check, &SiteCheck::finished, this, [](bool available) { ... });
//   check->start();
class SiteCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 5000;

    explicit SiteCheck(const QUrl &baseUrl, QObject *parent = nullptr);
    ~SiteCheck() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The address fetched: base address + "check_avail.html".
    QUrl pageUrl() const;

    // Starts the request; a check that is running is not started again.
    void start();
    bool isRunning() const { return !m_reply.isNull(); }

signals:
    void finished(bool available);

private:
    void replyFinished();

    QUrl m_baseUrl;
    int m_timeoutMs = DefaultTimeoutMs;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
};

// The same check for a caller that needs the answer before it goes on (the
// online update). It waits in a local event loop, so the windows keep
// painting and answering meanwhile.
bool SiteAvailable(const QUrl &baseUrl, int timeoutMs = SiteCheck::DefaultTimeoutMs);
// The same at the base address of the settings.
bool SiteAvailable();

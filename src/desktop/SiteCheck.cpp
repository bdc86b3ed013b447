/*
 * Fetches one page with QNetworkAccessManager and reports success through finished(); m_reply
 * marks a running check, and SiteAvailable wraps the same object in a local event loop.
 */
#include "SiteCheck.h"

#include "ShellSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

SiteCheck::SiteCheck(const QUrl &baseUrl, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
    , m_network(new QNetworkAccessManager(this))
{
}

SiteCheck::~SiteCheck()
{
    if (m_reply) {
        // Disconnected first so the finished signal that abort() emits does not reach
        // replyFinished on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl SiteCheck::pageUrl() const
{
    QUrl base = m_baseUrl;
    // "http://host/site" names a folder here, as "http://host/site/" does.
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base.resolved(QUrl(u"check_avail.html"_qs));
}

void SiteCheck::start()
{
    if (m_reply)
        return;
    const QUrl url = pageUrl();
    if (!url.isValid() || (url.scheme() != u"http"_qs && url.scheme() != u"https"_qs)) {
        // Reported after start() returns, as an answer from the network is.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &SiteCheck::replyFinished);
}

void SiteCheck::replyFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared before finished() is emitted, so a slot may call start() again.
    m_reply.clear();
    const bool available = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    emit finished(available);
}

bool SiteAvailable(const QUrl &baseUrl, int timeoutMs)
{
    SiteCheck check(baseUrl);
    check.setTimeout(timeoutMs);
    bool available = false;
    QEventLoop loop;
    // Connected before start(), and the queued false of a bad address arrives once exec() runs, so
    // the loop also quits for a bad address.
    QObject::connect(&check, &SiteCheck::finished, &loop, [&](bool answer) {
        available = answer;
        loop.quit();
    });
    check.start();
    loop.exec();
    return available;
}

bool SiteAvailable()
{
    return SiteAvailable(ShellSettings::SiteBaseUrl());
}

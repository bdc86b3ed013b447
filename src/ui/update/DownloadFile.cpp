/*
 * Downloads one URL into a QSaveFile inside a local event loop and turns the reply's signals into
 * a single End value. metaDataChanged opens the target once the final answer's headers come,
 * skipping redirects. readyRead appends data within the size limit, and finished chooses Complete
 * or a failure worked out by FailureOf. A silence timer, restarted on every header and data event,
 * ends a stalled transfer. finish records only the first end, aborts the reply and quits the loop.
 * After the loop the save file is committed only for Complete and discarded otherwise.
 * DownloadFailureText turns a result into a sentence for the user.
 */
#include "DownloadFile.h"

#include "ProgressWindow.h"

#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {

using End = DownloadResult::End;

// The size the server announces; 0 when it announces none (or nonsense).
qint64 AnnouncedSize(const QNetworkReply *reply)
{
    // At most 11 characters are parsed, and text that is not a number, or is zero or negative,
    // gives 0, which the rest of the code treats as an unknown size.
    const QByteArray header = reply->rawHeader("Content-Length").trimmed().left(11);
    bool ok = false;
    const qint64 size = header.toLongLong(&ok);
    return ok && size > 0 ? size : 0;
}

int StatusOf(const QNetworkReply *reply)
{
    // An unset status attribute converts to 0, which the checks below take to mean there is no
    // status.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool IsRedirect(int status)
{
    return status >= 300 && status < 400;
}

bool IsErrorStatus(int status)
{
    // For example, 204 gives false, 404 gives true, 302 gives false because it is left to the
    // redirect checks, and 0 gives false.
    return status != 0 && (status < 200 || status >= 300) && !IsRedirect(status);
}

// Why a transfer that did not complete on its own ended.
End FailureOf(const QNetworkReply *reply, DownloadResult &result)
{
    // The checks run in order: a redirect first, then an error status, then whether the file had
    // already been accepted, and finally a connection failure.
    const int status = StatusOf(reply);
    if (IsRedirect(status)) {
        // Only a redirect that was not followed ends a transfer with its own status.
        QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // When the target attribute is missing, the Location header is used, and it is resolved
        // against the reply URL so that a relative location is recorded as a full address.
        if (target.isEmpty())
            target = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        result.detail = reply->url().resolved(target).toString();
        // The answer was the redirect, never the file.
        result.opened = false;
        return End::RefusedRedirect;
    }
    if (IsErrorStatus(status)) {
        result.httpStatus = status;
        return End::ErrorStatus;
    }
    // Once the final answer was accepted, a failure with no error status means the connection
    // dropped in the middle of the file.
    if (result.opened)
        return End::Broken;
    result.detail = reply->errorString();
    return End::NotConnected;
}

} // namespace

DownloadResult DownloadFile(const QString &url, const QString &target, ProgressWindow *progress, int timeoutMs,
                            qint64 maxBytes)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    // The cache attributes keep Qt's own cache out of the transfer, and the two headers ask any
    // cache along the way not to serve a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Qt follows http to http, http to https and https to https; any other redirect reaches
    // FailureOf as RefusedRedirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QSaveFile file(target);
    // Without the direct-write fallback, a folder that cannot hold the hidden temporary file makes
    // open fail, so the target is never written in place.
    file.setDirectWriteFallback(false);

    DownloadResult result;
    result.timeoutMs = timeoutMs;
    result.maxBytes = maxBytes;

    // The reply is a child of network and is destroyed with it when the function returns.
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(timeoutMs);

    // These variables are shared by all the lambdas below: size is the announced length, total is
    // the number of bytes written, and end is set once.
    bool fileOpen = false;
    bool writeFailed = false;
    bool showing = false;
    qint64 size = 0;
    qint64 total = 0;
    std::optional<End> end;

    const auto finish = [&](End how) {
        if (end)
            return;
        end = how;
        silence.stop();
        // abort emits finished at once; because end is already set, the finished handler returns
        // without judging the transfer again.
        if (!reply->isFinished())
            reply->abort();
        loop.quit();
    };

    // Called once the answer that counts has its headers: an error status or
    // a size above the limit ends the transfer before any data is taken.
    const auto open = [&]() -> bool {
        // open is idempotent: once the file is open, every later header or data event goes
        // straight on.
        if (fileOpen)
            return true;
        const int status = StatusOf(reply);
        // Headers without a status come with a failure, before its end.
        if (status == 0)
            return false;
        if (IsErrorStatus(status)) {
            result.httpStatus = status;
            finish(End::ErrorStatus);
            return false;
        }
        // opened is set before the size check, so a TooLarge end still records that the server
        // answered with the file.
        result.opened = true;
        size = AnnouncedSize(reply);
        // For example, a limit of 1048576 and a Content-Length of 2000000 end the transfer as
        // TooLarge before file.open, so no temporary file is created.
        if (maxBytes > 0 && size > maxBytes) {
            finish(End::TooLarge);
            return false;
        }
        // A save file that cannot be opened is marked as a write failure; the transfer ends as
        // Broken here and is later turned into UserError.
        if (!file.open(QIODevice::WriteOnly)) {
            writeFailed = true;
            finish(End::Broken);
            return false;
        }
        fileOpen = true;
        if (progress) {
            progress->operationLabel()->setText(u"در حال دانلود فايل ، لطفا کمي صبر کنيد"_qs);
            if (size > 0) {
                progress->setBarRange(size);
                progress->sizeLabel()->setText(ProgressWindow::SizeText(size));
            } else {
                // A bar that only moves: how much is left is not known.
                progress->progressBar()->setRange(0, 0);
                progress->sizeLabel()->setText(u"اندازه فايل را سايت نگفته است"_qs);
            }
            progress->show();
            progress->raise();
            showing = true;
        }
        return true;
    };

    const auto readAvailable = [&] {
        if (end || !open())
            return;
        // The timer restarts on every data event, so timeoutMs limits the gap between arrivals,
        // not the length of the whole transfer.
        silence.start();
        const QByteArray data = reply->readAll();
        if (data.isEmpty())
            return;
        // The limit is checked before writing: with a limit of 100, a total of 90 and a chunk of
        // 20, the transfer ends as TooLarge and the chunk is never written.
        if (maxBytes > 0 && total + data.size() > maxBytes) {
            finish(End::TooLarge);
            return;
        }
        // A short write counts as a write failure, not as a network failure.
        if (file.write(data) != data.size()) {
            writeFailed = true;
            finish(End::Broken);
            return;
        }
        total += data.size();
        // The speed is shown only once the window is visible, and the bar moves only when the size
        // is known.
        if (showing) {
            progress->speedLabel()->setText(ProgressWindow::SpeedText(total, progress->elapsedSeconds()));
            if (size > 0)
                progress->setBarPosition(total);
        }
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // Redirects announce headers of their own; the answer that counts
        // carries another status or the data itself.
        if (!IsRedirect(StatusOf(reply)))
            open();
        // Header events restart the silence timer too, so a chain of redirects does not time out
        // while it is still moving.
        if (!end)
            silence.start();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readAvailable);
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        if (end)
            return;
        // Bytes still buffered when finished arrives are read before the transfer is judged.
        readAvailable();
        if (end)
            return;
        // With a known size the count must match exactly: a Content-Length of 5000 with 4000 bytes
        // received is not whole, and because the file was open it ends as Broken.
        const bool whole = reply->error() == QNetworkReply::NoError && !IsErrorStatus(StatusOf(reply))
            && !IsRedirect(StatusOf(reply)) && (size == 0 || total == size);
        // Calling open here still creates the file for an answer that had no body at all, so an
        // empty file can complete.
        if (whole && open())
            end = End::Complete;
        else if (!end)
            end = FailureOf(reply, result);
        loop.quit();
    });
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { finish(End::TimedOut); });
    // The QPointer notices if the progress window is destroyed while events run inside the loop.
    QPointer<ProgressWindow> window = progress;
    if (progress) {
        // The window's stop button ends the transfer as Stopped.
        QObject::connect(progress, &ProgressWindow::cancelRequested, &loop, [&] { finish(End::Stopped); });
    }

    silence.start();
    loop.exec();
    // The stop question is open while the data go on arriving; a Yes given
    // after the last bytes came still stops: the user was promised nothing
    // more would happen.
    if (window && window->cancelled())
        end = End::Stopped;
    if (window && showing)
        window->hide();

    const bool complete = end == End::Complete;
    // A commit that fails after a complete transfer is treated as a write failure.
    if (complete && !file.commit())
        writeFailed = true;
    // cancelWriting removes the hidden temporary file and leaves any existing target as it was.
    if (!complete || writeFailed)
        file.cancelWriting();

    // A write failure throws whatever the end was, so the caller never receives a result for a
    // file that could not be written.
    if (writeFailed)
        throw UserError(u"فايل "_qs + Isolated(target) + u" نوشته نشد"_qs);
    result.end = *end;
    return result;
}

QString DownloadFailureText(const DownloadResult &result, const QString &what)
{
    QString why;
    QString advice = u"بعدا دوباره سعي کنيد."_qs;
    // An empty text tells the caller there is nothing to report.
    switch (result.end) {
    case End::Complete:
    case End::Stopped:
        return {};
    case End::NotConnected:
        why = u"ارتباط با سايت برقرار نشد ("_qs + Isolated(result.detail) + u')';
        advice = u"اتصال اينترنت را بررسي کنيد و دوباره سعي کنيد."_qs;
        break;
    case End::ErrorStatus:
        // 404 and 410 are reported as a missing file, 500 and above as a server error, and any
        // other status as a plain refusal.
        if (result.httpStatus == 404 || result.httpStatus == 410)
            why = u"اين فايل در سايت نيست (پاسخ %1 سايت)"_qs.arg(result.httpStatus);
        else if (result.httpStatus >= 500)
            why = u"سايت با خطاي %1 پاسخ داد"_qs.arg(result.httpStatus);
        else
            why = u"سايت با پاسخ %1 آن را نداد"_qs.arg(result.httpStatus);
        break;
    case End::RefusedRedirect:
        why = u"سايت آن را به نشاني "_qs + Isolated(result.detail) + u" فرستاد که از سايت نيست و پذيرفته نشد"_qs;
        advice = u"به سازنده برنامه خبر دهيد."_qs;
        break;
    case End::TimedOut:
        // Milliseconds are rounded up to seconds: 30000 gives 30, and 2500 gives 3.
        why = u"سايت در %1 ثانيه پاسخي نداد"_qs.arg((result.timeoutMs + 999) / 1000);
        break;
    case End::Broken:
        why = u"ارتباط با سايت پيش از پايان فايل قطع شد"_qs;
        advice = u"دوباره سعي کنيد."_qs;
        break;
    case End::TooLarge:
        // Megabytes are used only for an exact multiple of 1048576: 52428800 shows as 50
        // megabytes, while 1500000 shows as 1464 kilobytes.
        why = result.maxBytes % (1024 * 1024) == 0 && result.maxBytes >= 1024 * 1024
            ? u"از %1 مگابايت بزرگ‌تر است و پذيرفته نشد"_qs.arg(result.maxBytes
                                                                                               / (1024 * 1024))
            : u"از %1 کيلوبايت بزرگ‌تر است و پذيرفته نشد"_qs.arg(result.maxBytes
                                                                                                 / 1024);
        // TooLarge gives no advice, so the sentence ends with a plain full stop.
        advice.clear();
        break;
    }
    return what + u" دريافت نشد: "_qs + why + (advice.isEmpty() ? u"."_qs : u"؛ "_qs + advice);
}

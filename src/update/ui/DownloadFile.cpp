/*
 * Downloads one URL into a file by running a local event loop. Reply signals drive lambdas that
 * open a QSaveFile on the first acceptable answer, append each chunk and record how the transfer
 * ended, while a single-shot timer ends a transfer that goes silent. Once the loop returns, the
 * temporary file is committed only for a complete transfer and discarded otherwise. Write failures
 * are then thrown, and a time-out or broken transfer is shown to the user.
 */
#include "DownloadFile.h"

#include "ProgressForm.h"

#include "dialogs/MessDlgs.h"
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
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {

enum class TransferEnd { Complete, Failed, Stopped, TimedOut };

// The size the server announces; 0 when it announces none (or nonsense).
qint64 AnnouncedSize(const QNetworkReply *reply)
{
    // At most eleven characters keep the number within qint64. A missing, zero, negative or
    // non-numeric header gives 0, which means the size is unknown.
    const QByteArray header = reply->rawHeader("Content-Length").trimmed().left(11);
    bool ok = false;
    const qint64 size = header.toLongLong(&ok);
    return ok && size > 0 ? size : 0;
}

bool IsErrorStatus(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply with no HTTP status (an invalid attribute) never counts as an error here.
    return status.isValid() && (status.toInt() < 200 || status.toInt() >= 300);
}

} // namespace

bool DownloadFile(const QString &url, const QString &target, TfrmProgress *progress, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Redirects are followed, except one that goes from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QSaveFile file(target);
    // With the fallback off, data never go straight into the target; the target changes only at
    // commit.
    file.setDirectWriteFallback(false);

    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(timeoutMs);

    bool opened = false;
    bool writeFailed = false;
    bool showing = false;
    qint64 size = 0;
    qint64 total = 0;
    std::optional<TransferEnd> end;

    // Setting end before abort matters: abort can emit finished, and that handler then sees end
    // and leaves the recorded outcome alone. Later calls change nothing.
    const auto finish = [&](TransferEnd how) {
        if (end)
            return;
        end = how;
        silence.stop();
        if (!reply->isFinished())
            reply->abort();
        loop.quit();
    };

    // Succeeds once and then returns true at once. An error status fails before the file is
    // touched, so a 404 leaves no file behind and DownloadFile returns false.
    const auto open = [&]() -> bool {
        if (opened)
            return true;
        if (IsErrorStatus(reply)) {
            finish(TransferEnd::Failed);
            return false;
        }
        if (!file.open(QIODevice::WriteOnly)) {
            writeFailed = true;
            finish(TransferEnd::Failed);
            return false;
        }
        opened = true;
        size = AnnouncedSize(reply);
        if (progress && size > 0) {
            progress->setBarRange(size);
            progress->operationLabel()->setText(u"در حال دانلود فايل ، لطفا کمي صبر کنيد"_qs);
            progress->sizeLabel()->setText(TfrmProgress::SizeText(size));
            progress->show();
            progress->raise();
            showing = true;
        }
        return true;
    };

    const auto readAvailable = [&] {
        if (end || !open())
            return;
        // Each chunk restarts the silence timer, so the time-out measures gaps between data, not
        // the length of the whole transfer.
        silence.start();
        const QByteArray data = reply->readAll();
        if (data.isEmpty())
            return;
        if (file.write(data) != data.size()) {
            writeFailed = true;
            finish(TransferEnd::Failed);
            return;
        }
        total += data.size();
        if (showing) {
            progress->speedLabel()->setText(TfrmProgress::SpeedText(total, progress->elapsedSeconds()));
            progress->setBarPosition(total);
        }
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // Redirects announce headers of their own; the answer that counts
        // carries a 2xx status or the data itself.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 300 || status >= 400)
            open();
        if (!end)
            silence.start();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readAvailable);
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        if (end)
            return;
        readAvailable();
        if (end)
            return;
        // With an announced size, the byte count must match exactly: if 1000 bytes are announced
        // and 900 arrive, the transfer fails.
        const bool whole = reply->error() == QNetworkReply::NoError && !IsErrorStatus(reply)
            && (size == 0 || total == size);
        // A good reply that opened nothing yet, such as one with an empty body, still gets its
        // file created here, so it can complete.
        if (whole)
            open();
        end = whole && opened ? TransferEnd::Complete : TransferEnd::Failed;
        loop.quit();
    });
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { finish(TransferEnd::TimedOut); });
    // The QPointer notices if the progress window is deleted while the loop runs, so it is not
    // used afterwards.
    QPointer<TfrmProgress> window = progress;
    if (progress) {
        QObject::connect(progress, &TfrmProgress::cancelRequested, &loop, [&] { finish(TransferEnd::Stopped); });
    }

    silence.start();
    loop.exec();
    // The stop question is open while the data go on arriving; a Yes given
    // after the last bytes came still stops: the user was promised nothing
    // more would happen.
    if (window && window->cancelled())
        end = TransferEnd::Stopped;
    if (window && showing)
        window->hide();

    const bool complete = end == TransferEnd::Complete;
    if (complete && !file.commit())
        writeFailed = true;
    if (!complete || writeFailed)
        file.cancelWriting();

    if (writeFailed)
        throw UserError(u"فايل "_qs + Isolated(target) + u" نوشته نشد"_qs);
    // The seconds shown are rounded up: 30000 ms shows 30, and 1500 ms shows 2.
    if (end == TransferEnd::TimedOut)
        ShowMsg(u"سايت در "_qs + QString::number((timeoutMs + 999) / 1000)
                + u" ثانيه پاسخي نداد ، دريافت فايل متوقف شد"_qs);
    else if (end == TransferEnd::Failed && opened)
        ShowMsg(u"دريافت فايل کامل نشد ، ارتباط با سايت قطع شد"_qs);
    // True whenever the file was opened, including transfers that were then stopped, timed out or
    // broken.
    return opened;
}

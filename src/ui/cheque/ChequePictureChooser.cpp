/*
 * Opens a file dialog in the picture folder, or, while a test has queued answers, takes the oldest
 * answer instead, then imports the chosen file into that folder. The queue and the request log
 * live in one process-wide Seam, which the testing functions fill, read and clear.
 */
#include "ChequePictureChooser.h"

#include "cheque/ChequePictures.h"

#include "ui/kit/dialogs/MessDlgs.h"

#include <QFileDialog>
#include <QQueue>

#include <utility>

namespace {

struct Seam
{
    QQueue<QString> choices;
    QList<ChequePictureChooserTesting::Request> requests;
};

Seam &seam()
{
    // A function-local static, built on first use and shared by every call.
    static Seam instance;
    return instance;
}

const QStringList &pictureFilters()
{
    static const QStringList filters{u"Jpeg (*.jpg)"_qs, u"Bitmap (*.bmp)"_qs};
    return filters;
}

QString askForPicture(QWidget *parent, const QString &folder)
{
    if (!seam().choices.isEmpty()) {
        seam().requests.append({folder, pictureFilters()});
        return seam().choices.dequeue();
    }
    // The filters are joined with ";;", the separator QFileDialog expects, and JPEG comes first.
    return QFileDialog::getOpenFileName(parent, u"انتخاب تصوير چک"_qs, folder, pictureFilters().join(u";;"_qs));
}

} // namespace

std::optional<QString> ChooseChequePicture(QWidget *parent)
{
    const QString folder = ChequePictureFolder();
    const QString chosen = askForPicture(parent, folder);
    // An empty path, from a cancelled dialog or an empty queued answer, returns nothing and never
    // touches the folder.
    if (chosen.isEmpty())
        return std::nullopt;
    try {
        return ImportChequePicture(chosen, folder);
    } catch (const ChequePictureError &error) {
        ShowMsg(error.message());
        return std::nullopt;
    }
}

namespace ChequePictureChooserTesting {

void setNextChoice(const QString &path)
{
    seam().choices.enqueue(path);
}

int pendingChoices()
{
    return int(seam().choices.size());
}

QList<Request> takeRequests()
{
    // Hands back the recorded requests and empties the log, so each call sees only the requests
    // made since the last one.
    return std::exchange(seam().requests, {});
}

void reset()
{
    // Drops any queued answers as well as the recorded requests.
    seam() = Seam{};
}

} // namespace ChequePictureChooserTesting

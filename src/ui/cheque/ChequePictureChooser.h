#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The picture chooser of the cheque-definition window and of the designer: a
// file-open dialog over JPEG and bitmap files, starting in the picture folder
// (ChequePictureFolder()), and the chosen file brought into that folder with
// ImportChequePicture (ChequePictures.h).
//
// Returns the file name to keep in image_file, or nothing when the dialog is
// cancelled or the picture cannot be brought in; a failure is shown with
// ShowMsg before returning, and the caller keeps the picture it had.
std::optional<QString> ChooseChequePicture(QWidget *parent);

// Test hook, in the manner of MsgDlgTesting: while choices are queued the
// chooser opens no dialog, records what it would have opened and takes the
// oldest choice as the chosen path; an empty choice is a cancelled dialog.
// With nothing queued the real dialog opens. Call reset() when a test ends.
namespace ChequePictureChooserTesting {

struct Request
{
    QString folder;      // where the dialog starts
    QStringList filters; // its name filters, in order
};

void setNextChoice(const QString &path);
int pendingChoices();
QList<Request> takeRequests();
void reset();

} // namespace ChequePictureChooserTesting

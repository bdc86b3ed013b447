#pragma once

// Whether an action opened the print preview, or another modal dialog: the
// dialog is watched for while the action runs and closed at once when it
// shows.

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <functional>

// Whether `action` opened a modal dialog of the kind `Dialog`, which is
// closed (cancelled) at once.
template <class Dialog>
bool OpensModalDialog(const std::function<void()> &action)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    return opened;
}

inline bool OpensPrintPreview(const std::function<void()> &action)
{
    return OpensModalDialog<QPrintPreviewDialog>(action);
}

#pragma once

// Whether an action opened the print preview: the preview is watched for
// while the action runs and closed at once when it shows.

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <functional>

inline bool OpensPrintPreview(const std::function<void()> &action)
{
    bool previewed = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            previewed = true;
            preview->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    return previewed;
}

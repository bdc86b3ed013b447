/*
 * Installs a handler that shows each plain message in a modal critical box over the active window.
 * Its lines run right to left, and its single accept button is also the default.
 */
#include "PlainMessageBox.h"

#include "platform/notify/BidiText.h"
#include "platform/notify/PlainMessage.h"

#include <QApplication>
#include <QMessageBox>

void installPlainMessageBox()
{
    setPlainMessageHandler([](const QString &message) {
        QMessageBox box(QMessageBox::Critical, u"نرم افزار صدور چک"_qs, RightToLeftLines(message),
                        QMessageBox::NoButton, QApplication::activeWindow());
        box.setDefaultButton(box.addButton(u"تاييد"_qs, QMessageBox::AcceptRole));
        box.exec();
    });
}

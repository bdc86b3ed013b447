/*
 * Small helpers shared by dialogs: a trailing "..." action for line edits and a button row whose
 * OK does not close the dialog on its own. The ellipsis icon is drawn once and reused by every
 * box.
 */
#include "ButtonBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

QIcon ellipsisIcon()
{
    // Three dots on a raised square, at twice the size for sharp screens.
    QPixmap pixmap(32, 32);
    // The pixmap is cleared to transparent first, so that only the rounded square and the dots
    // show.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x9d, 0xb4, 0xda));
    painter.setBrush(QColor(0xe8, 0xef, 0xfa));
    painter.drawRoundedRect(QRectF(1.5, 3.5, 29, 25), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x3f, 0x7a));
    for (int x : {9, 16, 23})
        painter.drawEllipse(QPointF(x, 19), 2.4, 2.4);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QAction *AddEllipsisButton(QLineEdit *box, const QString &name)
{
    // The static icon is painted on the first call, so that call must come after the application
    // object exists.
    static const QIcon icon = ellipsisIcon();
    // TrailingPosition places the action at the text's end, which follows the box's layout
    // direction.
    QAction *ellipsis = box->addAction(icon, QLineEdit::TrailingPosition);
    ellipsis->setObjectName(name + u"Ellipsis"_qs);
    ellipsis->setText(u"..."_qs);
    ellipsis->setToolTip(u"..."_qs);
    return ellipsis;
}

QPushButton *AddCheckedOkRow(QDialog *dialog, QBoxLayout *layout, const QString &okText)
{
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = new QPushButton(okText, dialog);
    ok->setObjectName(u"okButton"_qs);
    // OK is given ActionRole, not AcceptRole, so clicking it never emits accepted. The caller
    // connects clicked and calls accept() only after its own checks pass, as SayadStepDialog does.
    buttons->addButton(ok, QDialogButtonBox::ActionRole);
    buttons->addButton(u"انصراف"_qs, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Only the cancel button is wired here. Cancelling rejects the dialog without any check.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return ok;
}

/*
 * A proxy style that changes only the flags of drawItemText before passing the call to the base
 * style.
 */
#include "TextDirectionStyle.h"

#include "platform/notify/BidiText.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

void TextDirectionStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                                      bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    // device() is a widget only when the text is painted straight onto it; otherwise both casts
    // give null and the flags stay as they are.
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // A label forces the direction of its text's first strong letter; a
        // label whose text begins with a right-to-left letter is right as it is.
        if (label->layoutDirection() == Qt::RightToLeft && !text.isRightToLeft() && HoldsPersianLetters(text)) {
            const Qt::Alignment side = QStyle::visualAlignment(Qt::RightToLeft, label->alignment());
            // For example, a label aligned AlignLeft (leading) resolves to AlignRight in a
            // right-to-left window, and any forced left-to-right flag is dropped.
            flags = (flags & ~int(Qt::AlignHorizontal_Mask | Qt::TextForceLeftToRight))
                | int(side & Qt::AlignHorizontal_Mask) | Qt::TextForceRightToLeft;
        }
    } else if (widget && widget->layoutDirection() == Qt::LeftToRight
               && QApplication::layoutDirection() == Qt::RightToLeft
               && !(flags & (Qt::TextForceLeftToRight | Qt::TextForceRightToLeft))) {
        // Applies only in a right-to-left application and only when no direction is forced
        // already.
        flags |= Qt::TextForceLeftToRight;
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void UseTextDirectionStyle()
{
    if (qobject_cast<TextDirectionStyle *>(QApplication::style()))
        return;
    // The proxy builds its base style anew from the current style's name, and QApplication takes
    // ownership of the proxy.
    QApplication::setStyle(new TextDirectionStyle(QApplication::style()->name()));
}

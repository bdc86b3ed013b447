/*
 * Computes the message window's geometry with integer arithmetic. averageCharSize and
 * measureMessageText turn font metrics into sizes, layoutMessage turns those into margins,
 * rectangles and a button origin, and mulDiv does every scaled step with rounding.
 */
#include "MessageLayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(number) * numerator;
    // The sign is worked out separately so that rounding adds half the divisor to the magnitude,
    // which rounds halves away from zero: mulDiv(-5, 1, 2) is -3 and mulDiv(5, 1, 2) is 3.
    const bool negative = (product < 0) != (denominator < 0);
    const qint64 absProduct = std::llabs(product);
    const qint64 absDenominator = std::llabs(qint64(denominator));
    const qint64 quotient = (absProduct + absDenominator / 2) / absDenominator;
    return int(negative ? -quotient : quotient);
}

QSize averageCharSize(const QFontMetrics &metrics)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QSize size = metrics.size(Qt::TextSingleLine, letters);
    return {size.width() / 52, size.height()};
}

QSize measureMessageText(const QFontMetrics &metrics, const QString &text, int screenWidth)
{
    const QRect bounds(0, 0, screenWidth / 2, 0);
    return metrics.boundingRect(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, text)
        .size();
}

MessageLayout layoutMessage(QSize averageChar, QSize text, bool hasIcon, int buttonCount)
{
    MessageLayout l;
    const int w = averageChar.width();
    const int h = averageChar.height();
    // Widths are counted in quarters of an average character and heights in eighths. With a 7×16
    // average, horzMargin is mulDiv(8, 7, 4) = 14, vertMargin is 16 and buttonWidth is mulDiv(50,
    // 7, 4) = 88, with 87.5 rounded up.
    l.horzMargin = mulDiv(8, w, 4);
    l.vertMargin = mulDiv(8, h, 8);
    l.horzSpacing = mulDiv(10, w, 4);
    l.vertSpacing = mulDiv(10, h, 8);
    l.buttonWidth = mulDiv(50, w, 4);
    l.buttonHeight = mulDiv(14, h, 8);
    l.buttonSpacing = mulDiv(4, w, 4);

    int iconTextWidth = text.width();
    int iconTextHeight = text.height();
    if (hasIcon) {
        iconTextWidth += kMessageIconSize + l.horzSpacing;
        iconTextHeight = std::max(iconTextHeight, kMessageIconSize);
        l.icon = QRect(l.horzMargin, l.vertMargin, kMessageIconSize, kMessageIconSize);
    }

    const int groupWidth = buttonCount > 0 ? buttonCount * l.buttonWidth + (buttonCount - 1) * l.buttonSpacing : 0;

    l.client = QSize(std::max(iconTextWidth, groupWidth) + 2 * l.horzMargin,
                     iconTextHeight + l.buttonHeight + l.vertSpacing + 2 * l.vertMargin);

    // When the buttons are wider than the icon and text, the text still ends at iconTextWidth plus
    // one margin, which leaves the extra width on its right.
    l.message = QRect(iconTextWidth + l.horzMargin - text.width(), l.vertMargin, text.width(), 2 * text.height());

    // The leftover width is halved with truncation to centre the group, and the group sits one
    // spacing below the taller of the icon and the text.
    l.firstButton = QPoint((l.client.width() - groupWidth) / 2, iconTextHeight + l.vertMargin + l.vertSpacing);
    return l;
}

QPoint centredPosition(QSize screen, QSize window)
{
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

QColor gradientRowColour(const QColor &top, const QColor &bottom, int row, int rows)
{
    // With a single row there is no span to divide, so that row takes the top colour. Dividing by
    // rows - 1 makes the last row exactly the bottom colour.
    if (rows <= 1)
        return top;
    const auto channel = [&](int from, int to) { return mulDiv(to - from, row, rows - 1) + from; };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()));
}

#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;

// The arithmetic behind the message window, apart from any widget so that its
// numbers can be checked case by case. Every length scales with the average
// character of the window's font, so a larger font gives a larger window
// with the same proportions.

// number × numerator ÷ denominator, rounded to the nearest integer (halves away
// from zero), with a 64-bit product; -1 when denominator is 0.
int mulDiv(int number, int numerator, int denominator);

// Average character width and height: the 52 Latin letters written together,
// their width divided by 52 and truncated, and their height.
QSize averageCharSize(const QFontMetrics &metrics);

// The size of `text` wrapped at word boundaries within half the screen width.
// A word longer than that keeps its line and widens the result.
QSize measureMessageText(const QFontMetrics &metrics, const QString &text, int screenWidth);

struct MessageLayout
{
    int horzMargin = 0;
    int vertMargin = 0;
    int horzSpacing = 0;
    int vertSpacing = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int buttonSpacing = 0;

    // The window's inside.
    QSize client;
    // The icon's place; empty without an icon.
    QRect icon;
    QRect message;
    // Where the first button of the set goes; each further one follows
    // buttonWidth + buttonSpacing to its right.
    QPoint firstButton;

    QRect button(int index) const
    {
        return {firstButton.x() + index * (buttonWidth + buttonSpacing), firstButton.y(), buttonWidth, buttonHeight};
    }
};

inline constexpr int kMessageIconSize = 32;

// Places icon, text and `buttonCount` buttons for an average character of
// `averageChar` and a measured text of `text`. The text ends one margin from
// the right edge, so with an icon it starts after the icon and a spacing; the
// label is twice the text's height, which leaves room when the label's own
// font wraps a little differently from the measuring font.
MessageLayout layoutMessage(QSize averageChar, QSize text, bool hasIcon, int buttonCount);

// Top-left corner that centres a window of `window` size on a screen of
// `screen` size: the integer halves of both subtracted.
QPoint centredPosition(QSize screen, QSize window);

// The colour of pixel row `row` of `rows` in a vertical gradient: each channel
// moves linearly from top (first row) to bottom (last row), rounded.
QColor gradientRowColour(const QColor &top, const QColor &bottom, int row, int rows);

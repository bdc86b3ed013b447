#pragma once

#include <QFont>
#include <QString>

#include <functional>

struct WrappedText
{
    QString text; // lines separated by CR LF
    int lines = 1;

    friend bool operator==(const WrappedText &, const WrappedText &) = default;
};

// Breaks the amount (or date) in words into lines no wider than `maxWidth`
// designer pixels where it can. A line may only end before a blank or before
// a joining "و", and the blank or the "و" travels with the word after it, so
// that no line ends with a joiner. The "و" inside ميليون, نود, دويست and
// تومان, and the "و" of دو (after a "د" that follows a blank or a "و"), is
// part of its word and no break. A "و" only counts as a break while a blank
// still follows it somewhere in the text; a segment wider than the maximum is
// never split, and a text without a blank is one segment. When the very
// first segment is too wide the text starts with a line break.
//
// `font` gives the face, the point size and the bold state; the text is
// measured in those at 96 pixels per inch (DesignerMetrics::font). A font
// that has only a pixel size is used as it is.
WrappedText WrapToWidth(const QString &text, double maxWidth, const QFont &font);

// The same with any measure of a candidate line's width.
using TextWidthMeasure = std::function<double(const QString &line)>;
WrappedText WrapToWidth(const QString &text, double maxWidth, const TextWidthMeasure &width);

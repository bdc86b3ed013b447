#pragma once

#include <QString>
#include <Qt>

// The side of its box a text stands on, as seen on the page, whatever the
// writing direction of the text: "L", "R" or "C" in a font text.
enum class VisualSide { Left, Right, Center };

// What a font text describes of an item: face, size in points, bold,
// alignment and text colour (a colour code, see ChequeColor). The start
// values are those of a designer item before its layout is applied.
struct ItemFont
{
    QString name = QStringLiteral("Tahoma");
    int size = 8;
    bool bold = true;
    VisualSide alignment = VisualSide::Right;
    qint64 color = 0;

    friend bool operator==(const ItemFont &, const ItemFont &) = default;
};

// The font text of a layout item: "name,size,bold,side,colour", for example
// "Tahoma,8,y,R,536870911". The name may hold blanks but no comma; size and
// colour are decimal whole numbers; bold is "y" or "n"; side is "L", "R" or
// "C" as seen on the page.
QString FormatFontSpec(const QString &name, int size, bool bold, VisualSide alignment, qint64 color);
QString FormatFontSpec(const ItemFont &font);

// Applies a font text to `item`, field after field. An empty text changes
// nothing. Any bold field but exactly "y" makes the font plain; a side other
// than "L", "R" or "C" leaves the alignment; fields after the fifth are
// ignored. A size or colour that is no whole number, or a text of fewer than
// five fields, throws InvalidNumberError; the fields before the failing one
// have been applied by then.
void ParseFontSpec(const QString &text, ItemFont &item);

// Between the visual side and the justification of a box that has a writing
// direction: Qt::AlignLeft and Qt::AlignRight without Qt::AlignAbsolute mean
// the leading and trailing side, so a right-justified box that reads right to
// left stands at its left edge ("L"), and "L" on such a box gives
// Qt::AlignRight back. With Qt::AlignAbsolute the side is taken as it is.
VisualSide VisualSideOf(Qt::Alignment alignment, Qt::LayoutDirection direction);
Qt::Alignment JustificationFor(VisualSide side, Qt::LayoutDirection direction);

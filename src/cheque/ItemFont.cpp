/*
 * Reads and writes an item's five-field font text, "name,size,bold,side,colour", and converts
 * between a visual side and a Qt justification for a writing direction. ParseFontSpec fills an
 * ItemFont in place, field by field. wholeNumber raises each number error with a Persian message
 * that names the font text. Without Qt::AlignAbsolute, VisualSideOf and JustificationFor undo each
 * other for the same direction.
 */
#include "ItemFont.h"

#include "texts/TextError.h"

#include <QStringList>

namespace {

QChar sideLetter(VisualSide side)
{
    switch (side) {
    case VisualSide::Left:
        return u'L';
    case VisualSide::Right:
        return u'R';
    case VisualSide::Center:
        return u'C';
    }
    // Reached only for a value outside the enum's three sides, which falls back to centre.
    return u'C';
}

// A whole number in decimal with an optional sign, nothing around it, within
// the 32 bits the layout columns hold.
int wholeNumber(const QString &fontText, const QString &field, const QString &what)
{
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    // Blanks at either end are refused here whatever toInt accepts, so a field such as "8 " does
    // not read.
    if (!ok || field.isEmpty() || field.front().isSpace() || field.back().isSpace()) {
        throw InvalidNumberError(QStringLiteral("مشخصات قلم «%1» معتبر نيست: %2 «%3» عدد صحيح نيست. قلم اين مورد را در "
                                                "طراحي چک دوباره تنظيم و ذخيره کنيد.")
                                     .arg(fontText, what, field));
    }
    return value;
}

} // namespace

QString FormatFontSpec(const QString &name, int size, bool bold, VisualSide alignment, qint64 color)
{
    return name + u',' + QString::number(size) + u',' + (bold ? u'y' : u'n') + u',' + sideLetter(alignment) + u','
        + QString::number(color);
}

QString FormatFontSpec(const ItemFont &font)
{
    return FormatFontSpec(font.name, font.size, font.bold, font.alignment, font.color);
}

void ParseFontSpec(const QString &text, ItemFont &item)
{
    if (text.isEmpty())
        return;
    // A missing field reads as an empty text, which fails where a number is due.
    const QStringList fields = text.split(u',');
    // QStringList::value gives an empty text past the last field, so a short font text fails at
    // its first missing number.
    const auto field = [&fields](qsizetype i) { return fields.value(i); };

    item.name = field(0);
    item.size = wholeNumber(text, field(1), QStringLiteral("اندازه"));
    // Only an exact "y" is bold; "Y" or "yes" give plain.
    item.bold = field(2) == u"y";
    const QString side = field(3);
    if (side == u"L")
        item.alignment = VisualSide::Left;
    else if (side == u"R")
        item.alignment = VisualSide::Right;
    else if (side == u"C")
        item.alignment = VisualSide::Center;
    item.color = wholeNumber(text, field(4), QStringLiteral("رنگ"));
}

VisualSide VisualSideOf(Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    // Centre is tested first, so it wins over any left or right bit.
    if (alignment & Qt::AlignHCenter)
        return VisualSide::Center;
    const bool mirrored = direction == Qt::RightToLeft && !(alignment & Qt::AlignAbsolute);
    // For example, Qt::AlignRight in a right-to-left box gives Left; in a left-to-right box it
    // gives Right.
    const bool left = (alignment & Qt::AlignRight) ? mirrored : !mirrored;
    return left ? VisualSide::Left : VisualSide::Right;
}

Qt::Alignment JustificationFor(VisualSide side, Qt::LayoutDirection direction)
{
    if (side == VisualSide::Center)
        return Qt::AlignHCenter;
    const bool mirrored = direction == Qt::RightToLeft;
    // For example, Left in a right-to-left box gives Qt::AlignRight; the result never carries
    // Qt::AlignAbsolute.
    return (side == VisualSide::Left) != mirrored ? Qt::AlignLeft : Qt::AlignRight;
}

/*
 * Checks the comma-separated font text of name, size, bold flag, side and colour against the
 * ItemFont it fills. ParseFontSpec writes into an item that already exists, so every case starts
 * from one fixed item and any field the text leaves alone shows in the result. Bad numbers must
 * raise InvalidNumberError. FormatFontSpec output is compared literally and then parsed back.
 * VisualSideOf and JustificationFor are checked as a round trip that passes through the text.
 */
#include "cheque/ItemFont.h"

#include "texts/TextError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ParseCase
{
    const char16_t *text;
    std::optional<ItemFont> expected; // nullopt: the text must fail
};

// Every case starts from the same item, so that a field left alone shows.
ItemFont startItem()
{
    // Bold is true and the side is Left here, so an "n" or empty bold field, or a side the parser
    // rejects, each shows in the result.
    return ItemFont{u"Arial"_qs, 9, true, VisualSide::Left, 123};
}

TEST(FontSpec, ParsesEachFieldOrFails)
{
    // Fields after the fifth are ignored, a negative colour is accepted, and a space before the
    // size makes it fail. A colour of 4294967296 must fail; it is one past the 32-bit unsigned
    // range.
    const ParseCase cases[] = {
        {u"Tahoma,10,n,C,255", ItemFont{u"Tahoma"_qs, 10, false, VisualSide::Center, 255}},
        {u"Tahoma,8,y,R,536870911", ItemFont{u"Tahoma"_qs, 8, true, VisualSide::Right, 536870911}},
        {u"B Nazanin,12,y,L,0", ItemFont{u"B Nazanin"_qs, 12, true, VisualSide::Left, 0}},
        // An unknown side keeps the item's alignment.
        {u"Tahoma,10,y,X,0", ItemFont{u"Tahoma"_qs, 10, true, VisualSide::Left, 0}},
        {u"Tahoma,10,,R,0", ItemFont{u"Tahoma"_qs, 10, false, VisualSide::Right, 0}},
        // Only a lower-case y is bold.
        {u"Tahoma,10,Y,R,0", ItemFont{u"Tahoma"_qs, 10, false, VisualSide::Right, 0}},
        {u"Tahoma,10,yes,r,0", ItemFont{u"Tahoma"_qs, 10, false, VisualSide::Left, 0}},
        {u"Tahoma,10,y,C,-16777201,extra,more", ItemFont{u"Tahoma"_qs, 10, true, VisualSide::Center, -16777201}},
        // Fewer than five fields: the colour is missing.
        {u"Tahoma,10,y,R", std::nullopt},
        {u"Tahoma,10,y,R,", std::nullopt},
        {u"Tahoma", std::nullopt},
        {u"Tahoma,ten,y,R,0", std::nullopt},
        {u"Tahoma,10.5,y,R,0", std::nullopt},
        {u"Tahoma, 10,y,R,0", std::nullopt},
        {u"Tahoma,10,y,R,12.5", std::nullopt},
        {u"Tahoma,10,y,R,4294967296", std::nullopt},
    };
    for (const ParseCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        ItemFont item = startItem();
        if (c.expected) {
            // Parses in place; only the fields the text sets should differ from startItem.
            ParseFontSpec(text, item);
            EXPECT_EQ(item, *c.expected);
        } else {
            EXPECT_THROW(ParseFontSpec(text, item), InvalidNumberError);
        }
    }
}

// Empty text has fewer than five fields, yet it must neither throw nor touch the item.
TEST(FontSpec, EmptyTextChangesNothing)
{
    ItemFont item = startItem();
    ParseFontSpec(QString(), item);
    EXPECT_EQ(item, startItem());
}

TEST(FontSpec, FailureMessageIsPersianAndNamesTheText)
{
    ItemFont item;
    try {
        ParseFontSpec(u"Tahoma,10,y,R"_qs, item);
        // Only reached when the parse does not throw.
        FAIL() << "a four-field text must fail";
    } catch (const InvalidNumberError &error) {
        EXPECT_TRUE(error.message().contains(u"Tahoma,10,y,R"));
        // The message names the colour field.
        EXPECT_TRUE(error.message().contains(u"رنگ"));
    }
}

TEST(FontSpec, FormatsAndReadsBack)
{
    EXPECT_EQ(FormatFontSpec(u"Tahoma"_qs, 8, true, VisualSide::Right, 536870911), u"Tahoma,8,y,R,536870911");
    EXPECT_EQ(FormatFontSpec(u"B Nazanin"_qs, 12, false, VisualSide::Center, 0), u"B Nazanin,12,n,C,0");
    EXPECT_EQ(FormatFontSpec(u"Tahoma"_qs, 10, true, VisualSide::Left, 16777215), u"Tahoma,10,y,L,16777215");

    const ItemFont fonts[] = {
        {u"B Nazanin"_qs, 12, true, VisualSide::Left, 0},
        {u"Tahoma"_qs, 7, false, VisualSide::Center, 255},
        {u"zar"_qs, 22, true, VisualSide::Right, 2434341},
    };
    for (const ItemFont &font : fonts) {
        // Every field starts different from font, so a field the format drops or the parse skips
        // breaks the equality.
        ItemFont read{u"Arial"_qs, 1, !font.bold, VisualSide::Right, 99};
        ParseFontSpec(FormatFontSpec(font), read);
        EXPECT_EQ(read, font);
    }
}

// A box that reads right to left stands at its left edge when it is right
// justified: the text says "L", and "L" makes it right justified again.
TEST(FontSpec, VisualSideOfJustifiedBoxes)
{
    struct Case
    {
        Qt::Alignment justification;
        Qt::LayoutDirection direction;
        VisualSide side;
        Qt::Alignment back;
    };
    const Case cases[] = {
        {Qt::AlignRight, Qt::RightToLeft, VisualSide::Left, Qt::AlignRight},
        {Qt::AlignLeft, Qt::RightToLeft, VisualSide::Right, Qt::AlignLeft},
        {Qt::AlignRight, Qt::LeftToRight, VisualSide::Right, Qt::AlignRight},
        {Qt::AlignLeft, Qt::LeftToRight, VisualSide::Left, Qt::AlignLeft},
        {Qt::AlignHCenter, Qt::RightToLeft, VisualSide::Center, Qt::AlignHCenter},
        {Qt::AlignRight | Qt::AlignAbsolute, Qt::RightToLeft, VisualSide::Right, Qt::AlignLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.justification) * 10 + int(c.direction));
        const VisualSide side = VisualSideOf(c.justification, c.direction);
        EXPECT_EQ(side, c.side);
        ItemFont read;
        // The side reaches JustificationFor only through the text, so its one-letter code is
        // tested too.
        ParseFontSpec(FormatFontSpec(u"Tahoma"_qs, 8, true, side, 0), read);
        EXPECT_EQ(JustificationFor(read.alignment, c.direction), c.back);
    }
}

} // namespace

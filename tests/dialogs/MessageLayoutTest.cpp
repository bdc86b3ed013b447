#include "ui/kit/dialogs/MessageLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsToTheNearestIntegerWithHalvesAwayFromZero)
{
    struct Case
    {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {8, 7, 4, 14},    {10, 7, 4, 18}, // 17.5
        {50, 7, 4, 88},                   // 87.5
        {14, 17, 8, 30},                  // 29.75
        {10, 17, 8, 21},                  // 21.25
        {4, 6, 4, 6},     {-10, 7, 4, -18},
        {10, 7, -4, -18}, {100000, 100000, 100000, 100000}, // the product does not fit 32 bits
        {1, 1, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

// Worked by hand from the average character, so that a wrong factor, a
// truncation in place of rounding or a misplaced margin shows as a number.
TEST(LayoutMessage, PlacesEverythingFromTheAverageCharacter)
{
    struct Case
    {
        const char *name;
        QSize averageChar;
        QSize text;
        bool hasIcon;
        int buttons;
        QSize client;
        QRect icon;
        QRect message;
        QRect firstButton;
        int secondButtonX;
    };
    const Case cases[] = {
        // Margins 14/16, spacings 18/20, buttons 88×28 seven apart. The text
        // and the icon set the width: 200 + 32 + 18 + 2 × 14.
        {"text and icon set the width",
         {7, 16},
         {200, 16},
         true,
         2,
         {278, 112},
         {14, 16, 32, 32},
         {64, 16, 200, 32},
         {47, 68, 88, 28},
         142},
        // A single button wider than the short text sets the width; it sits
        // one margin in, level with the icon.
        {"one button sets the width",
         {7, 16},
         {20, 16},
         true,
         1,
         {116, 112},
         {14, 16, 32, 32},
         {64, 16, 20, 32},
         {14, 68, 88, 28},
         109},
        // No icon: the text starts at the margin and its three lines set the
        // height; the button row is wider than the text.
        {"no icon, three lines", {6, 15}, {100, 48}, false, 3, {261, 123}, {}, {12, 15, 100, 96}, {12, 82, 75, 26}, 93},
        // Without buttons the button row still takes its height.
        {"no buttons", {7, 16}, {300, 16}, false, 0, {328, 96}, {}, {14, 16, 300, 32}, {164, 52, 88, 28}, 259},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MessageLayout layout = layoutMessage(c.averageChar, c.text, c.hasIcon, c.buttons);
        EXPECT_EQ(layout.client, c.client);
        EXPECT_EQ(layout.icon, c.icon);
        EXPECT_EQ(layout.message, c.message);
        EXPECT_EQ(layout.button(0), c.firstButton);
        EXPECT_EQ(layout.button(1).x(), c.secondButtonX);
    }
}

TEST(LayoutMessage, CentresOnTheScreenByIntegerHalves)
{
    EXPECT_EQ(centredPosition({800, 600}, {279, 113}), QPoint(400 - 139, 300 - 56));
    EXPECT_EQ(centredPosition({1366, 768}, {1400, 100}), QPoint(683 - 700, 384 - 50));
}

TEST(GradientRowColour, RunsEachChannelFromTopToBottomRounded)
{
    const QColor navy(0, 0, 128);
    const QColor black(0, 0, 0);
    EXPECT_EQ(gradientRowColour(navy, black, 0, 101), navy);
    EXPECT_EQ(gradientRowColour(navy, black, 100, 101), black);
    EXPECT_EQ(gradientRowColour(navy, black, 25, 101), QColor(0, 0, 96));
    // 157→61, 185→149, 235→255 half way: 109, 167, 245.
    EXPECT_EQ(gradientRowColour(QColor(157, 185, 235), QColor(61, 149, 255), 1, 3), QColor(109, 167, 245));
    // One third of the way down 0→255 is 85; rounding, not truncation, for 1/3 of 128.
    EXPECT_EQ(gradientRowColour(black, QColor(255, 128, 0), 1, 4), QColor(85, 43, 0));
    EXPECT_EQ(gradientRowColour(navy, black, 0, 1), navy);
}

} // namespace

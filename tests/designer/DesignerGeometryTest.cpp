/*
 * Tests the mapping between a cheque item's millimetre geometry and its on-screen rectangle in the
 * designer: ScreenRect turns an item into pixels, and StoreRect writes a pixel rectangle back into
 * an item's left, top, width and height. The cases cover round trips for whole millimetres 0 to
 * 400, how many one-pixel nudges change the saved millimetre, canvas and client sizes for several
 * papers with the fixed canvas origin, and places left of or above that origin.
 */
#include "designer/DesignerGeometry.h"

#include "cheque/DesignerMetrics.h"

#include <gtest/gtest.h>

using namespace DesignerGeometry;
using DesignerMetrics::pixelsOf;

namespace {

// Sets only the four geometry fields, leaving every other field at its default.
ChequeItem box(double left, double top, double width, double height)
{
    ChequeItem item;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    return item;
}

} // namespace

TEST(DesignerGeometry, EveryWholeMillimetreSurvivesLoadingAndSaving)
{
    for (int mm = 0; mm <= 400; ++mm) {
        ChequeItem item = box(mm, mm, mm, mm);
        item.font = u"Tahoma,8,y,R,0"_qs;
        item.backcolor = 5987163;
        // StoreRect writes into item itself, so comparing against this copy also checks that the
        // font and backcolor come through unchanged.
        const ChequeItem loaded = item;
        StoreRect(ScreenRect(item), item);
        EXPECT_EQ(item, loaded) << mm << " mm";
    }
}

// One pixel is about 0.265 mm and a loaded position lies within half a pixel
// of its millimetre: one nudge stays inside the millimetre, three always leave
// it, two leave it for some positions.
TEST(DesignerGeometry, NudgesFromALoadedPositionChangeTheSavedMillimetreFromTheThirdOn)
{
    int changedByTwo = 0;
    for (int mm = 0; mm <= 400; ++mm) {
        const QRect loaded = ScreenRect(box(mm, mm, mm, mm));
        for (int direction : {-1, 1}) {
            auto savedAfter = [&](int nudges) {
                const int step = direction * nudges;
                ChequeItem moved;
                // Moves the rectangle and grows it by the same step, so all four saved values are
                // exercised at once.
                StoreRect(loaded.translated(step, step).adjusted(0, 0, step, step), moved);
                return moved;
            };
            const ChequeItem one = savedAfter(1);
            EXPECT_EQ(one.left, mm);
            EXPECT_EQ(one.top, mm);
            EXPECT_EQ(one.width, mm);
            EXPECT_EQ(one.height, mm);
            const ChequeItem three = savedAfter(3);
            EXPECT_NE(three.left, mm) << mm << " mm, direction " << direction;
            EXPECT_NE(three.top, mm);
            EXPECT_NE(three.width, mm);
            EXPECT_NE(three.height, mm);
            // Each of the 401 millimetres is tried in two directions, so the count must be above 0
            // and below 802.
            if (savedAfter(2).left != mm)
                ++changedByTwo;
        }
    }
    EXPECT_GT(changedByTwo, 0);
    EXPECT_LT(changedByTwo, 2 * 401);
}

TEST(DesignerGeometry, CanvasAndWindowFollowThePaper)
{
    // In every case the client size is the canvas size plus 127 pixels in each dimension.
    const struct
    {
        double width, height;
        QSize canvas, client;
    } cases[] = {
        {150, 80, {567, 302}, {694, 429}},
        {175, 80, {661, 302}, {788, 429}},
        {210, 297, {794, 1123}, {921, 1250}},
        {60, 50, {227, 189}, {354, 316}},
    };
    for (const auto &paper : cases) {
        EXPECT_EQ(CanvasSize(paper.width, paper.height), paper.canvas) << paper.width << " x " << paper.height;
        EXPECT_EQ(ClientSize(paper.width, paper.height), paper.client) << paper.width << " x " << paper.height;
    }
    EXPECT_EQ(kCanvasOrigin, QPoint(24, 106));
}

TEST(DesignerGeometry, BoxesAboveOrLeftOfTheOriginSaveNegativePlaces)
{
    ChequeItem item;
    // A box 8 pixels left of and 38 pixels above the origin, 38 by 19 pixels, saves as -2, -10, 10
    // and 5 mm.
    StoreRect(QRect(kCanvasOrigin.x() - 8, kCanvasOrigin.y() - 38, 38, 19), item);
    EXPECT_EQ(item.left, -2);
    EXPECT_EQ(item.top, -10);
    EXPECT_EQ(item.width, 10);
    EXPECT_EQ(item.height, 5);
    EXPECT_EQ(ScreenRect(box(-2, -10, 10, 5)), QRect(kCanvasOrigin.x() - 8, kCanvasOrigin.y() - 38, 38, 19));
}

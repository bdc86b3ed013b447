#include "printing/CalibrationFit.h"

#include "platform/notify/UserError.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The marks of a 175 × 80 mm cheque on its paper: the four corner marks and
// the five crosses, as the calibration page places them.
QList<QPointF> truePlaces()
{
    return {{5, 5}, {180, 5}, {5, 85}, {180, 85}, {25, 25}, {160, 25}, {25, 65}, {160, 65}, {92.5, 45}};
}

// Where a printer that offsets, scales and turns the page puts each mark, with
// a reading error that repeats (a scan's blur and its pixels).
QList<MarkPlaces> printed(QPointF offset, double scaleX, double scaleY, double degrees, double noiseMm)
{
    QTransform placement;
    placement.translate(offset.x(), offset.y());
    placement.rotate(degrees);
    placement.scale(scaleX, scaleY);
    QList<MarkPlaces> marks;
    int i = 0;
    for (const QPointF &place : truePlaces()) {
        ++i;
        const QPointF noise(noiseMm * std::sin(1.7 * i), noiseMm * std::cos(2.3 * i));
        marks.append({place, placement.map(place) + noise});
    }
    return marks;
}

} // namespace

TEST(CalibrationFitTest, TheOffsetScaleAndRotationOfAPrintedPageAreSolved)
{
    struct Case
    {
        const char *what;
        QPointF offset;
        double scaleX, scaleY, degrees, noiseMm;
        bool needsMore;
    };
    const Case cases[] = {
        {"true", {0, 0}, 1, 1, 0, 0, false},
        {"offset only", {1.5, -2.25}, 1, 1, 0, 0.03, false},
        {"stretched down the feed", {0.4, 0.8}, 1, 1.004, 0, 0.03, true},
        {"narrowed across", {-0.7, 0.2}, 0.997, 1, 0, 0.03, true},
        {"skewed feed", {1.1, 0.9}, 1, 1, 0.35, 0.03, true},
        {"turned the other way, within tolerance", {-1, -1}, 1.001, 0.999, -0.05, 0.03, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PagePlacement placement = FitPagePlacement(printed(c.offset, c.scaleX, c.scaleY, c.degrees, c.noiseMm));
        EXPECT_NEAR(placement.offsetMm.x(), c.offset.x(), 0.1);
        EXPECT_NEAR(placement.offsetMm.y(), c.offset.y(), 0.1);
        EXPECT_NEAR(placement.scaleX, c.scaleX, 0.0005);
        EXPECT_NEAR(placement.scaleY, c.scaleY, 0.0005);
        EXPECT_NEAR(placement.rotationDegrees, c.degrees, 0.05);
        EXPECT_EQ(placement.needsScaleOrRotation(), c.needsMore);
        ASSERT_EQ(placement.residualsMm.size(), truePlaces().size());
        for (double residual : placement.residualsMm)
            EXPECT_LT(residual, 0.1);
    }
}

TEST(CalibrationFitTest, AMarkReadWrongStandsOutInItsResidual)
{
    QList<MarkPlaces> marks = printed({1, 1}, 1, 1, 0, 0);
    marks[4].found += QPointF(2, 0);
    const PagePlacement placement = FitPagePlacement(marks);
    // Least squares spreads some of the error over the others; the mark read
    // wrong still has by far the largest residual, which names it.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (i != 4) {
            EXPECT_LT(2 * placement.residualsMm[i], placement.residualsMm[4]) << i;
        }
    }
}

TEST(CalibrationFitTest, TooFewMarksOrMarksOnOneLineAreRefused)
{
    const QList<MarkPlaces> all = printed({1, 1}, 1, 1, 0, 0);
    const QList<QList<MarkPlaces>> refused = {
        all.mid(0, 2),
        {{{0, 0}, {1, 1}}, {{10, 10}, {11, 11}}, {{20, 20}, {21, 21}}, {{30, 30}, {31, 31}}},
    };
    for (const QList<MarkPlaces> &marks : refused) {
        try {
            FitPagePlacement(marks);
            ADD_FAILURE() << marks.size() << " marks solved";
        } catch (const UserError &error) {
            EXPECT_TRUE(error.message().contains(u"سه نشانه"_qs));
        }
    }
    EXPECT_NO_THROW(FitPagePlacement(all.mid(0, 3)));
}

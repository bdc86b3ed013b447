// The tip of the day with many tips, one tip and none.

#include "ShellTestSupport.h"

#include "app/TipWindow.h"

#include <QPushButton>
#include <QTest>

class TipWindowTest : public ShellFixture
{
protected:
    // Reads the text of tip `id` through a connection of its own, for comparison with the window.
    QString tipText(int id) { return selectValue(u"select tip from tip where id = %1"_qs.arg(id)).toString(); }
    // Clicks the button named nextButton as a user would.
    void next(TipWindow &tip) { QTest::mouseClick(tip.findChild<QPushButton *>(u"nextButton"_qs), Qt::LeftButton); }
};

TEST_F(TipWindowTest, EveryNextShowsATipOtherThanTheOneOnScreen)
{
    ASSERT_GT(selectValue(u"select count(*) from tip"_qs).toInt(), 2);
    TipWindow tip;
    tip.show();
    EXPECT_EQ(tip.windowTitle(), u"راهنمايي روز"_qs);
    EXPECT_EQ(tip.findChild<QPushButton *>(u"nextButton"_qs)->text(), u"بعدي"_qs);
    EXPECT_EQ(tip.findChild<QPushButton *>(u"exitButton"_qs)->text(), u"خروج"_qs);

    QSet<int> seen;
    // Each of the 40 clicks must move away from the tip shown just before it.
    for (int i = 0; i < 40; ++i) {
        const int before = tip.shownTipId();
        ASSERT_GT(before, 0);
        EXPECT_EQ(tip.shownTip(), tipText(before));
        seen.insert(before);
        next(tip);
        EXPECT_NE(tip.shownTipId(), before);
    }
    // Forty picks from more than two tips should cover more than three ids.
    EXPECT_GT(seen.size(), 3) << "the tips are chosen at random";
}

TEST_F(TipWindowTest, WithOneTipNextShowsNothingAndThenTheTipAgain)
{
    const int kept = selectValue(u"select min(id) from tip"_qs).toInt();
    // Only the tip with the lowest id remains.
    execSql(u"delete from tip where id <> %1"_qs.arg(kept));
    TipWindow tip;
    tip.show();
    EXPECT_EQ(tip.shownTipId(), kept);
    EXPECT_EQ(tip.shownTip(), tipText(kept));
    // With one tip, Next first shows no tip (id 0, empty text) and then the kept tip again.
    next(tip);
    EXPECT_EQ(tip.shownTipId(), 0);
    EXPECT_TRUE(tip.shownTip().isEmpty());
    next(tip);
    EXPECT_EQ(tip.shownTipId(), kept);
}

TEST_F(TipWindowTest, AnEmptyTableGivesAnEmptyTipAndEscCloses)
{
    // With no rows there is nothing to show.
    execSql(u"delete from tip"_qs);
    TipWindow tip;
    tip.show();
    EXPECT_TRUE(tip.shownTip().isEmpty());
    QTest::keyClick(&tip, Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());
}

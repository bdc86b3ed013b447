#include "ShellTestSupport.h"

#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowUpdateTest : public ShellFixture
{
};

TEST_F(MainWindowUpdateTest, TheNavigationItemRunsTheUpdate)
{
    MainWindow window;
    EXPECT_FALSE(window.onlineUpdateItem()->isEnabled());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.onlineUpdateItem()->isEnabled());

    // The site answers every page with the same small page: a version file
    // without a version offers nothing.
    MsgDlgTesting::setNextAnswer(mrOk);
    QTest::mouseClick(window.onlineUpdateItem(), Qt::LeftButton);
    EXPECT_EQ(takeShownTexts(), QStringList{u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_qs});
    EXPECT_TRUE(m_site.requestedPaths().contains(u"/downloads/update_schq.txt"_qs));
    EXPECT_TRUE(QFile::exists(path(u"update.ini"_qs)));
    EXPECT_TRUE(takePlainMessages().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowUpdateTest, AFailingUpdateIsShownAndTheProgramGoesOn)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The update stops with an error of its own (a package that does not
    // verify, say): the error box tells it, the window stays.
    window.setOnlineUpdateHandler([] { throw UserError(u"بسته بروز رساني معتبر نيست"_qs); });
    QTest::mouseClick(window.onlineUpdateItem(), Qt::LeftButton);
    EXPECT_EQ(takePlainMessages(), QStringList{u"بسته بروز رساني معتبر نيست"_qs});
    EXPECT_TRUE(window.isVisible());
}

} // namespace

// The keyboard layout switch. Where there is no X11 display (the offscreen
// platform of the test runs) nothing is switched and the program says so
// once; under X11 (QT_QPA_PLATFORM=xcb with a display) every configured
// group can be locked by its language's name.

#include "desktop/KeyboardLayout.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(KeyboardLayoutTest, WithoutX11TheSwitchSaysOnceThatItCannot)
{
    if (QGuiApplication::platformName() == u"xcb"_qs)
        GTEST_SKIP() << "runs without X11";

    KeyboardLayout lang; // stored false: asks for English at once
    EXPECT_FALSE(lang.FarsiLang());
    QStringList notices;
    KeyboardLayout::setUnavailableNotifier([&](const QString &text) { notices.append(text); });
    EXPECT_EQ(notices, QStringList{KeyboardLayout::unavailableMessage()})
        << "a notice raised before the handler waits for it";

    lang.setFarsiLang(true);
    EXPECT_TRUE(lang.FarsiLang());
    KeyboardLayout other(true);
    EXPECT_EQ(notices.size(), 1);
    KeyboardLayout::setUnavailableNotifier({});
}

TEST(KeyboardLayoutTest, UnderX11TheConfiguredGroupIsLocked)
{
    if (QGuiApplication::platformName() != u"xcb"_qs)
        GTEST_SKIP() << "needs an X11 display";
    const QStringList groups = KeyboardGroupNames();
    ASSERT_FALSE(groups.isEmpty());
    for (int group = 0; group < groups.size(); ++group) {
        const QString language = groups[group].section(u' ', 0, 0);
        EXPECT_EQ(LockKeyboardGroup(language), GroupLock::Locked) << groups[group].toStdString();
        EXPECT_EQ(LockedKeyboardGroup(), groups.indexOf(QRegularExpression(u"^"_qs + language + u".*"_qs)));
    }
    EXPECT_EQ(LockKeyboardGroup(u"Klingon"_qs), GroupLock::NoSuchGroup);

    // Both languages configured: no notice; one of them missing: one notice.
    const bool bothConfigured = !groups.filter(QRegularExpression(u"^Persian"_qs)).isEmpty()
        && !groups.filter(QRegularExpression(u"^English"_qs)).isEmpty();
    QStringList notices;
    KeyboardLayout::setUnavailableNotifier([&](const QString &text) { notices.append(text); });
    KeyboardLayout lang(true);
    lang.setFarsiLang(false);
    lang.setFarsiLang(true);
    EXPECT_EQ(notices, bothConfigured ? QStringList() : QStringList{KeyboardLayout::missingGroupMessage()});
    KeyboardLayout::setUnavailableNotifier({});
}

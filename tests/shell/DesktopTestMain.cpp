// The main of the tests that need a real window manager: a desktop of its own
// (Xvfb and openbox) comes up before the QApplication, except when the tests
// are only listed.

#include "DesktopSession.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {
QString g_skipReason;
QString g_failure;
} // namespace

QString desktopSkipReason()
{
    return g_skipReason;
}

QString desktopFailure()
{
    return g_failure;
}

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    // Without the programs the tests are skipped; with them, a desktop that
    // does not come up is a failure.
    if (!listing && !desktop().start())
        (desktop().missing() ? g_skipReason : g_failure) = desktop().reason();
    if (!g_skipReason.isEmpty() || !g_failure.isEmpty() || listing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

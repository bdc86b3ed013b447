// The main of the test programs that drive the program's own frame: the
// application object is the program's, whose event delivery shows an error
// that a window lets escape instead of ending the program, so the tests see
// what a user sees.

#include "ui/kit/hosting/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    GuardedApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

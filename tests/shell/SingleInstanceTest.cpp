// One program at a time on a program folder: a second start of the real
// program asks the running one to come forward and ends.

#include "app/SingleInstance.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceTest, ASecondStartBringsTheRunningProgramForwardAndOpensNoDatabase)
{
    // No cheque.db: a start that went on to open it would stop at the
    // message that the file is missing, and never end by itself.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstance running(folder.path() + u'/');
    ASSERT_TRUE(running.start());
    int activations = 0;
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++activations; });

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CHEQUE_PROGRAM_DIR"_qs, folder.path());
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(CHEQUE_PROGRAM_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(activations, 1, 5000);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"cheque.db"_qs)));
    if (second.state() != QProcess::NotRunning)
        second.kill();
}

TEST(SingleInstanceTest, AFolderNobodyRunsOnIsTakenAndAnotherFolderIsFree)
{
    QTemporaryDir one, other;
    SingleInstance first(one.path() + u'/');
    SingleInstance second(one.path() + u'/');
    SingleInstance elsewhere(other.path() + u'/');
    EXPECT_TRUE(first.start());
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(elsewhere.start());
    EXPECT_FALSE(SingleInstance(other.path() + u"/missing/"_qs).activateRunning(200)) << "nobody listens there";
}

} // namespace

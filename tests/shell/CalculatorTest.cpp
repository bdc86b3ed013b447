// The calculator button with calculators the test puts on the PATH.

#include "ShellTestSupport.h"

#include "app/MainWindow.h"
#include "desktop/Calculator.h"

#include <QPushButton>
#include <QTest>

namespace {

// A program on the PATH that writes its arguments into `marker`.
void writeFakeProgram(const QString &folder, const QString &name, const QString &marker)
{
    // Writes a shell script that overwrites the marker with its arguments and makes it executable
    // by its owner, so a search on PATH can run it.
    QFile script(folder + u'/' + name);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" > '" + marker.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class CalculatorTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // PATH becomes the temporary folder alone, so only the fake programs written there can be
        // found; TearDown puts the saved value back.
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        ShellFixture::TearDown();
    }
    void pressCalculator(MainWindow &window)
    {
        QTest::mouseClick(window.findChild<QPushButton *>(u"calculatorButton"_qs), Qt::LeftButton);
    }
    QString marker() const { return m_bin.filePath(u"started"_qs); }
    // The fake calculator has written its arguments: its redirection makes
    // the file empty first, so it counts only once it holds the line.
    bool markerWritten() const { return QFileInfo(marker()).size() > 0; }

    QTemporaryDir m_bin;
    QByteArray m_path;
};

TEST_F(CalculatorTest, TheFirstDesktopCalculatorFoundIsStartedWithoutWaiting)
{
    writeFakeProgram(m_bin.path(), u"qalculate-gtk"_qs, marker());
    writeFakeProgram(m_bin.path(), u"galculator"_qs, marker());
    // Both programs exist, yet the search returns only galculator: it is looked for before
    // qalculate-gtk and the search stops at the first match.
    EXPECT_EQ(FindCalculator(QString()), QStringList{m_bin.filePath(u"galculator"_qs)});

    MainWindow window;
    EXPECT_EQ(window.findChild<QPushButton *>(u"calculatorButton"_qs)->text(), u"ماشين حساب"_qs);
    pressCalculator(window);
    // The press returns without waiting for the program, so the test polls the marker for up to
    // five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return markerWritten(); }, 5000));
    EXPECT_TRUE(MsgDlgTesting::takeShownMessages().isEmpty());
}

TEST_F(CalculatorTest, ASettingNamesAnotherCalculatorWithItsArguments)
{
    writeFakeProgram(m_bin.path(), u"galculator"_qs, marker());
    writeFakeProgram(m_bin.path(), u"my-calc"_qs, marker());
    // The setting holds a program and its arguments in one string; the quotes around scientific
    // view are gone by the time the program gets them.
    setSetting(u"calculator/program"_qs, u"my-calc --mode \"scientific view\""_qs);

    MainWindow window;
    pressCalculator(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerWritten(); }, 5000));
    QFile written(marker());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "--mode scientific view");
}

TEST_F(CalculatorTest, NoCalculatorGivesAPersianMessage)
{
    // With nothing on PATH, the press shows one message naming the calculator and
    // gnome-calculator; mrOk answers it.
    MainWindow window;
    MsgDlgTesting::setNextAnswer(mrOk);
    pressCalculator(window);
    QStringList shown = takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"ماشين حساب"_qs));
    EXPECT_TRUE(shown[0].contains(u"gnome-calculator"_qs));

    // A named program that is not on PATH gets a message naming that program.
    setSetting(u"calculator/program"_qs, u"missing-calc"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    pressCalculator(window);
    shown = takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"missing-calc"_qs));
}

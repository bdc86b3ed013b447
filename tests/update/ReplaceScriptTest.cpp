/*
 * Checks the two halves of replacing a program's files: ParseCopyFiles and WriteReplaceScript.
 * ParseCopyFiles reads temp/copy_files.txt into folder and file entries, and refuses entries that
 * leave the program folder, name a file the package lacks, or touch the database, backups or the
 * update's own folder. WriteReplaceScript writes a shell script, which the tests then run with sh.
 * Every test starts from the folder built by SetUp: the program and reports/x.fr3 hold old
 * contents, and temp/ holds their new ones. Runs are judged by the files left behind, by
 * temp/backup/ and temp/update.log, and by which program wrote started.txt and from which folder.
 */
#include "UpdateTestFiles.h"

#include "update/ReplaceScript.h"
#include "update/UpdateError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The program's file name, which is also the process name the script waits on when the old program
// is still running.
const QString kProgram = u"Delvan_Tarsim_Cheque"_qs;

// A program folder with a stand-in program that records, in started.txt,
// each start and the folder it was started in, a template in reports/, and an
// unpacked update in temp/ holding the new program and the new template.
class ReplaceScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Canonical so paths compare as text: the program writes $(pwd) into started.txt, and that
        // must equal m_folder even if the temporary path passes through a link.
        m_folder = QFileInfo(m_dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir().mkpath(folder(u"reports"_qs)));
        ASSERT_TRUE(QDir().mkpath(folder(u"temp"_qs)));
        writeProgram(folder(kProgram), "old");
        WriteTestFile(folder(u"reports/x.fr3"_qs), "old template");
        writeProgram(folder(u"temp/"_qs + kProgram), "new");
        // The new program is left without its execute bit, so a replaced program that is
        // executable shows the script set that bit itself.
        QFile::setPermissions(folder(u"temp/"_qs + kProgram), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        WriteTestFile(folder(u"temp/x.fr3"_qs), "new template");
        // Folder, then file after the first comma; an empty folder is the program folder. The CRLF
        // endings and trailing blank line still give exactly two entries.
        WriteTestFile(folder(u"temp/copy_files.txt"_qs), "," + kProgram.toUtf8() + "\r\nreports,x.fr3\r\n\r\n");
    }

    QString folder(const QString &name) const { return m_folder + u'/' + name; }

    // temp/copy_files.txt with the files of temp/ as the package's.
    QList<CopyEntry> readCopyFiles() const
    {
        // The package is the set of file names directly in temp/. A file removed before this call
        // is refused at parse time; one removed later only makes the script's copy fail.
        QSet<QString> package;
        for (const QString &name : QDir(folder(u"temp"_qs)).entryList(QDir::Files))
            package.insert(name);
        return ParseCopyFiles(ReadTestFile(folder(u"temp/copy_files.txt"_qs)), m_folder, package);
    }

    static void writeProgram(const QString &path, const QByteArray &which)
    {
        // Appends its word and its working directory to started.txt in that directory, so the
        // file's place and line tell which program ran and where.
        WriteTestFile(path, "#!/bin/sh\necho \"" + which + " $(pwd)\" >> started.txt\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Writes temp/update.sh from temp/copy_files.txt and runs it with sh; the
    // stand-in program it starts at its end returns at once.
    int writeAndRunScript(const std::function<void()> &beforeRunning = {})
    {
        const QList<CopyEntry> entries = readCopyFiles();
        WriteReplaceScript(folder(u"temp/update.sh"_qs), entries, m_folder, kProgram);
        // Runs between writing and running the script, so a file can vanish after the list was
        // checked.
        if (beforeRunning)
            beforeRunning();
        QProcess shell;
        // Started from the root folder, so started.txt lands in the program folder only if the
        // script changes into it first.
        shell.setWorkingDirectory(QDir::rootPath());
        shell.start(u"sh"_qs, {folder(u"temp/update.sh"_qs)});
        // Sixty seconds for the whole run; the exit code is returned either way.
        EXPECT_TRUE(shell.waitForFinished(60000));
        return shell.exitCode();
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(ReplaceScriptTest, ReadsTheFilesToReplace)
{
    const QList<CopyEntry> entries = readCopyFiles();
    ASSERT_EQ(entries.size(), 2);
    // The leading comma yields an empty folder, not "." or a path.
    EXPECT_EQ(entries[0].folder, QString());
    EXPECT_EQ(entries[0].file, kProgram);
    EXPECT_EQ(entries[1].folder, u"reports"_qs);
    EXPECT_EQ(entries[1].file, u"x.fr3"_qs);
}

TEST_F(ReplaceScriptTest, ReplacesBothFilesKeepsTheOldOnesAndStartsTheNewProgram)
{
    EXPECT_EQ(writeAndRunScript(), 0);
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "new template");
    // Executable although temp/'s copy had no execute bit.
    EXPECT_TRUE(QFileInfo(folder(kProgram)).isExecutable());
    EXPECT_EQ(ReadTestFile(folder(u"started.txt"_qs)), "new " + m_folder.toUtf8() + "\n");
    // The replaced files wait in temp/backup/ for the new program's first start.
    EXPECT_EQ(ReadTestFile(folder(u"temp/backup/2"_qs)), "old template");
    // Backups are numbered in list order: the program, first entry, is 1 and the template is 2.
    EXPECT_TRUE(ReadTestFile(folder(u"temp/backup/1"_qs)).contains("echo \"old"));
}

// The old program still running: here a copy of sleep under the program's
// name. The script must not touch a file before that process has ended.
TEST_F(ReplaceScriptTest, WaitsUntilTheRunningProgramHasEnded)
{
    // A copy of sleep under the program's name gives a process of that name that runs 600 seconds
    // until killed.
    const QString sleep = QStandardPaths::findExecutable(u"sleep"_qs);
    ASSERT_FALSE(sleep.isEmpty());
    QFile::remove(folder(kProgram));
    ASSERT_TRUE(QFile::copy(sleep, folder(kProgram)));
    QProcess running;
    running.start(folder(kProgram), {u"600"_qs});
    ASSERT_TRUE(running.waitForStarted());

    WriteReplaceScript(folder(u"temp/update.sh"_qs), readCopyFiles(), m_folder, kProgram);
    QProcess shell;
    shell.start(u"sh"_qs, {folder(u"temp/update.sh"_qs)});
    ASSERT_TRUE(shell.waitForStarted());
    // Still running after 1.5 s means the script is blocked; the next two checks show nothing was
    // copied or started meanwhile.
    EXPECT_FALSE(shell.waitForFinished(1500)) << "the script did not wait for the program";
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "old template");
    EXPECT_FALSE(QFile::exists(folder(u"started.txt"_qs)));

    // Ending the process is what lets the script go on to copy and start the new program.
    running.kill();
    running.waitForFinished();
    EXPECT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "new template");
    EXPECT_EQ(ReadTestFile(folder(u"started.txt"_qs)), "new " + m_folder.toUtf8() + "\n");
}

TEST_F(ReplaceScriptTest, AFailedCopyPutsEveryOldFileBackAndStartsTheOldProgram)
{
    // The template is gone from temp/ by the time the script copies it.
    writeAndRunScript([this] { QFile::remove(folder(u"temp/x.fr3"_qs)); });
    // The program entry was copied before the template failed, so the rollback must also restore
    // the program from backup, executable, and start it in the program folder.
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "old template");
    EXPECT_TRUE(ReadTestFile(folder(kProgram)).contains("echo \"old"));
    EXPECT_TRUE(QFileInfo(folder(kProgram)).isExecutable());
    EXPECT_EQ(ReadTestFile(folder(u"started.txt"_qs)), "old " + m_folder.toUtf8() + "\n");
    EXPECT_TRUE(ReadTestFile(folder(u"temp/update.log"_qs)).contains("not copied"));
}

TEST_F(ReplaceScriptTest, AFileAddedByAFailedUpdateIsRemovedAgain)
{
    WriteTestFile(folder(u"temp/new.txt"_qs), "added");
    // help/ doesn't exist and new.txt has nothing to back up, so undoing it means deleting it; the
    // template entry comes second and fails after new.txt is in place.
    WriteTestFile(folder(u"temp/copy_files.txt"_qs), "help,new.txt\nreports,x.fr3\n");
    writeAndRunScript([this] { QFile::remove(folder(u"temp/x.fr3"_qs)); });
    EXPECT_FALSE(QFile::exists(folder(u"help/new.txt"_qs)));
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "old template");
}

TEST_F(ReplaceScriptTest, TargetsOutsideTheProgramFolderAreRefused)
{
    QTemporaryDir outside;
    // linked leads out of the program folder; entries through it are refused, even into a
    // subfolder that doesn't exist.
    ASSERT_TRUE(QFile::link(outside.path(), folder(u"linked"_qs)));
    const QByteArray lines[] = {"..,x.fr3",         "reports/../..,x.fr3", "/etc,x.fr3",
                                "reports,../x.fr3", "reports,sub/x.fr3",   "..\\..,x.fr3",
                                "linked,x.fr3",     "reports,..",          "linked/new/sub,x.fr3"};
    for (const QByteArray &line : lines) {
        // The valid program line comes first, so each throw comes from the line under test.
        WriteTestFile(folder(u"temp/copy_files.txt"_qs), ",Delvan_Tarsim_Cheque\n" + line + "\n");
        EXPECT_THROW(readCopyFiles(), UpdateError) << line.constData();
    }
}

TEST_F(ReplaceScriptTest, MissingNewFileIsRefused)
{
    WriteTestFile(folder(u"temp/copy_files.txt"_qs), "reports,absent.fr3\n");
    EXPECT_THROW(readCopyFiles(), UpdateError);
}

// The database, its journals, its backups and the update's own folder are
// never a package's to replace, however the line spells them or whatever
// link leads there.
TEST_F(ReplaceScriptTest, FilesTheProgramKeepsAreRefused)
{
    ASSERT_TRUE(QDir().mkpath(folder(u"backup"_qs)));
    // kept leads to backup/ and reports/self back to the program folder, giving other spellings of
    // the kept places.
    ASSERT_TRUE(QFile::link(folder(u"backup"_qs), folder(u"kept"_qs)));
    ASSERT_TRUE(QFile::link(m_folder, folder(u"reports/self"_qs)));
    // The database files are in temp/, so they belong to the package and only their target can
    // cause the refusal.
    for (const char *name : {"cheque.db", "cheque.db-journal", "cheque.db-wal", "cheque.db-shm"})
        WriteTestFile(folder(u"temp/"_qs + QString::fromLatin1(name)), "x");
    const QByteArray lines[] = {",cheque.db",
                                "cheque.db",
                                "  ,  cheque.db-journal",
                                ".,cheque.db-wal",
                                "reports/..,cheque.db-shm",
                                "reports/self,cheque.db",
                                "backup,x.fr3",
                                "backup/2026,x.fr3",
                                "reports/../backup,x.fr3",
                                "kept,x.fr3",
                                "kept/new,x.fr3",
                                "temp,x.fr3",
                                "reports/self/temp/sub,x.fr3"};
    for (const QByteArray &line : lines) {
        WriteTestFile(folder(u"temp/copy_files.txt"_qs), "reports,x.fr3\n" + line + "\n");
        try {
            readCopyFiles();
            ADD_FAILURE() << line.constData() << " accepted";
        } catch (const UpdateError &error) {
            EXPECT_TRUE(error.message().contains(u"پايگاه داده"_qs)) << error.message().toStdString();
        }
    }
    // A database of the same name elsewhere is only a file.
    WriteTestFile(folder(u"temp/copy_files.txt"_qs), "reports,cheque.db\n");
    // The line parses to one entry, which is accepted.
    EXPECT_EQ(readCopyFiles().size(), 1);
}

TEST_F(ReplaceScriptTest, PathsWithQuotesAndBlanksStayLiteral)
{
    // A quote, blanks, $(...) and backticks, each of which a shell would act on unless the script
    // quotes the path.
    const QString odd = u"it's a $(folder) `x`"_qs;
    ASSERT_TRUE(QDir().mkpath(folder(odd)));
    WriteTestFile(folder(odd + u"/x.fr3"_qs), "old template");
    WriteTestFile(folder(u"temp/copy_files.txt"_qs), odd.toUtf8() + ",x.fr3\n");
    EXPECT_EQ(writeAndRunScript(), 0);
    EXPECT_EQ(ReadTestFile(folder(odd + u"/x.fr3"_qs)), "new template");
    // The list no longer names reports/, so its template stays untouched.
    EXPECT_EQ(ReadTestFile(folder(u"reports/x.fr3"_qs)), "old template");
}

} // namespace

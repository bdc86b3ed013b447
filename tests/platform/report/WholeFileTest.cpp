// Files written whole or not at all: a failing disk, a target that is not a
// regular file and an interrupt never leave a broken file or a hidden one.

#include "platform/report/WholeFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>

#include <pthread.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray payload()
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += QByteArray::number(i) + ' ';
    return bytes;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The message of the writer's failure, or an empty text when it wrote.
QString writeError(const QString &path, const QByteArray &bytes)
{
    try {
        WriteWholeFile(path, bytes);
    } catch (const ReportError &error) {
        return error.message();
    }
    return {};
}

class WholeFileTest : public ::testing::Test
{
protected:
    void TearDown() override { WholeFileTesting::setCalls({}); }

    QString target() const { return dir.filePath(u"cheque.pdf"_qs); }

    QTemporaryDir dir;
};

// A disk that fills up or a flush that fails: the reason is told, the file
// that was there stays as it was, no file is made where none was, and the
// hidden file is gone.
TEST_F(WholeFileTest, AFailingDiskLeavesTheOldFileAndNoHiddenFile)
{
    struct Case
    {
        const char *what;
        WholeFileCalls calls;
        const char *reason;
    };
    int calls = 0;
    const auto fullAfter = [&calls](int goodCalls) {
        return [&calls, goodCalls](int fd, const void *data, size_t size) -> ssize_t {
            if (++calls > goodCalls) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, std::min<size_t>(size, 4096));
        };
    };
    const Case cases[] = {
        {"full at once", {fullAfter(0), {}}, "No space left on device"},
        {"full half way", {fullAfter(3), {}}, "No space left on device"},
        {"flush fails",
         {{},
          [](int) {
              errno = EIO;
              return -1;
          }},
         "Input/output error"},
    };
    for (const Case &c : cases) {
        for (const bool oldFile : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (oldFile ? ", over a good file" : ", no file before"));
            QFile::remove(target());
            if (oldFile)
                put(target(), "%PDF-1.4 the good cheque %%EOF\n");
            calls = 0;
            WholeFileTesting::setCalls(c.calls);

            const QString message = writeError(target(), payload());
            WholeFileTesting::setCalls({});
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << message.toStdString();
            EXPECT_TRUE(message.contains(u"cheque.pdf")) << message.toStdString();
            if (oldFile) {
                EXPECT_EQ(contentsOf(target()), "%PDF-1.4 the good cheque %%EOF\n");
                EXPECT_TRUE(message.contains(u"دست نخورده")) << message.toStdString();
            }
            EXPECT_EQ(entries(dir), oldFile ? QStringList{u"cheque.pdf"_qs} : QStringList());
        }
    }
}

// Every write is followed up: short writes and interrupted calls still give
// the whole file, which keeps the permissions of the file it replaces.
TEST_F(WholeFileTest, ShortWritesStillWriteTheWholeFile)
{
    put(target(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0640), 0);
    bool interrupted = false;
    WholeFileTesting::setCalls({[&interrupted](int fd, const void *data, size_t size) -> ssize_t {
                                    if (!interrupted) {
                                        interrupted = true;
                                        errno = EINTR;
                                        return -1;
                                    }
                                    return ::write(fd, data, std::min<size_t>(size, 7));
                                },
                                {}});
    const QByteArray bytes = payload();
    EXPECT_EQ(writeError(target(), bytes), QString());
    EXPECT_EQ(contentsOf(target()), bytes);
    struct stat written;
    ASSERT_EQ(::stat(QFile::encodeName(target()).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir), QStringList{u"cheque.pdf"_qs});
}

// Only a regular file is replaced: a FIFO, a symbolic link (even to a regular
// file), a folder and a device node are refused and left as they are.
TEST_F(WholeFileTest, OnlyARegularFileIsReplaced)
{
    const QString fifo = dir.filePath(u"fifo.pdf"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linked = dir.filePath(u"linked.pdf"_qs);
    put(linked, "linked file");
    const QString link = dir.filePath(u"link.pdf"_qs);
    ASSERT_TRUE(QFile::link(linked, link));
    const QString folder = dir.filePath(u"folder.pdf"_qs);
    ASSERT_TRUE(QDir().mkdir(folder));

    struct Case
    {
        QString path;
        QString kind;
    };
    QList<Case> cases = {{fifo, u"لوله"_qs}, {link, u"پيوند نمادين"_qs}, {folder, u"پوشه"_qs}};
    // A device node of its own (the null device's numbers) where the test may
    // make one; it is never the system's.
    const QString device = dir.filePath(u"device.pdf"_qs);
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (haveDevice)
        cases.append({device, u"دستگاه"_qs});

    const QStringList before = entries(dir);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString message = writeError(c.path, payload());
        EXPECT_TRUE(message.contains(u"فايل معمولي نيست")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.kind)) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.path))) << message.toStdString();
    }
    EXPECT_EQ(entries(dir), before);
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(linked), "linked file");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    struct stat node;
    if (haveDevice) {
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &node), 0);
        EXPECT_TRUE(S_ISCHR(node.st_mode));
    }
    if (!haveDevice)
        GTEST_SKIP() << "a device node could not be made here (it needs root); the other targets were checked";
}

// SIGTERM while the file is being written, to the writing thread or to
// another thread of the program: the process ends by the signal, the file
// that was there is untouched and the hidden file is gone.
TEST_F(WholeFileTest, AnInterruptLeavesTheOldFileAndNoHiddenFile)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto writeInterrupted = [this](std::function<void()> interrupt) {
        int calls = 0;
        WholeFileTesting::setCalls({[&](int fd, const void *data, size_t size) -> ssize_t {
                                        if (++calls == 2)
                                            interrupt();
                                        return ::write(fd, data, std::min<size_t>(size, 4096));
                                    },
                                    {}});
        WriteWholeFile(target(), payload());
        std::_Exit(0);
    };
    const auto toThisThread = [] { ::raise(SIGTERM); };
    // A thread that takes the signal while the writing one holds it back; the
    // writer waits for the end.
    const auto toAnotherThread = [] {
        std::thread other([] {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
            ::kill(::getpid(), SIGTERM);
            for (;;)
                ::pause();
        });
        other.join();
    };
    for (const auto &[what, interrupt] :
         {std::pair<const char *, std::function<void()>>{"this thread", toThisThread},
          std::pair<const char *, std::function<void()>>{"another thread", toAnotherThread}}) {
        SCOPED_TRACE(what);
        put(target(), "old good file");
        EXPECT_EXIT(writeInterrupted(interrupt), ::testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(contentsOf(target()), "old good file");
        EXPECT_EQ(entries(dir), QStringList{u"cheque.pdf"_qs});
    }
}

// A sheet without a size is an error, not a page on some default paper.
TEST_F(WholeFileTest, ASheetWithoutASizeIsNotPrinted)
{
    ReportEngine engine;
    engine.loadFromXml("<report><page name=\"P\" paper=\"custom\" width=\"80\" height=\"50\">"
                       "<band name=\"B\" kind=\"masterData\" height=\"10\"><text name=\"t\">x</text></band>"
                       "</page></report>",
                       u"sheet.fr3"_qs);
    engine.page(u"P"_qs).setPaperWidth(0);
    put(target(), "old");
    try {
        engine.exportToPdf(target());
        ADD_FAILURE() << "a sheet 0 mm wide was printed";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().contains(u"0 در 50")) << error.message().toStdString();
    }
    EXPECT_EQ(contentsOf(target()), "old");
    EXPECT_EQ(entries(dir), QStringList{u"cheque.pdf"_qs});
}

// The kept places are known by identity: the file itself, another spelling
// of it, its folder reached through a symbolic link, a hard link elsewhere,
// a kept file not there yet, anything inside a kept folder however reached.
TEST_F(WholeFileTest, AKeptPlaceIsFoundByIdentityNotByName)
{
    const QString program = dir.filePath(u"program"_qs);
    ASSERT_TRUE(QDir().mkpath(program + u"/backup/old"_qs));
    const QString database = program + u"/cheque.db"_qs;
    put(database, "database");
    put(program + u"/backup/old/one.db"_qs, "backup");
    const KeptPlaces kept{{database, program + u"/cheque.db-journal"_qs}, {program + u"/backup"_qs}};

    const QString alias = dir.filePath(u"alias"_qs);
    ASSERT_TRUE(QFile::link(program, alias));
    const QString hardLink = dir.filePath(u"hard.pdf"_qs);
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString backupLink = dir.filePath(u"backup-link.pdf"_qs);
    ASSERT_EQ(::link(QFile::encodeName(program + u"/backup/old/one.db"_qs).constData(),
                     QFile::encodeName(backupLink).constData()),
              0);
    put(program + u"/out.pdf"_qs, "an output");

    const struct
    {
        QString target;
        QString kept; // empty: not kept
    } cases[] = {
        {database, database},
        {alias + u"/cheque.db"_qs, database},
        {program + u"/backup/../cheque.db"_qs, database},
        {hardLink, database},
        {program + u"/cheque.db-journal"_qs, program + u"/cheque.db-journal"_qs},
        {alias + u"/cheque.db-journal"_qs, program + u"/cheque.db-journal"_qs},
        {program + u"/backup/new.pdf"_qs, program + u"/backup"_qs},
        {alias + u"/backup/old/one.db"_qs, program + u"/backup"_qs},
        {backupLink, program + u"/backup/old/one.db"_qs},
        {program + u"/out.pdf"_qs, QString()},
        {program + u"/cheque.db-other"_qs, QString()},
        {dir.filePath(u"cheque.db"_qs), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(KeptPlaceAt(c.target, kept), c.kept);
    }

    // The writer refuses them once it knows them, and leaves them as they were;
    // the program's own files it writes on purpose.
    SetKeptPlacesSource([kept] { return kept; });
    const auto forget = qScopeGuard([] { SetKeptPlacesSource({}); });
    const QString message = writeError(alias + u"/cheque.db"_qs, payload());
    EXPECT_TRUE(message.contains(u"از فايل‌هاي خود برنامه است"_qs)) << message.toStdString();
    EXPECT_EQ(contentsOf(database), "database");
    EXPECT_EQ(writeError(program + u"/out.pdf"_qs, "new output"), QString());
    EXPECT_NO_THROW(WriteWholeFile(program + u"/backup/picture.jpg"_qs, "picture", WholeFileTarget::ProgramFile));
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), (QStringList{u"cheque.db"_qs, u"out.pdf"_qs}));
}

// The commit step runs once the file is whole and before it takes its name;
// a commit that fails leaves the old file; a file that then fails to take its
// name revokes the commit.
TEST_F(WholeFileTest, TheCommitStepStandsOrFallsWithTheFile)
{
    put(target(), "old");
    QStringList steps;
    WriteWholeFileFrom(target(), [](QIODevice &file) { file.write("new"); },
                       {[&] {
                            steps.append(u"commit over "_qs + QString::fromLatin1(contentsOf(target())));
                            const QStringList hidden = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files);
                            steps.append(QString::number(hidden.size()) + u" files"_qs);
                        },
                        [&] { steps.append(u"revoke"_qs); }});
    EXPECT_EQ(steps, (QStringList{u"commit over old"_qs, u"2 files"_qs}));
    EXPECT_EQ(contentsOf(target()), "new");

    try {
        WriteWholeFileFrom(target(), [](QIODevice &file) { file.write("newer"); },
                           {[] { throw ReportError(u"the log was not written"_qs); }, {}});
        ADD_FAILURE() << "a failed commit made the file";
    } catch (const ReportError &error) {
        EXPECT_EQ(error.message(), u"the log was not written"_qs);
    }
    EXPECT_EQ(contentsOf(target()), "new");
    EXPECT_EQ(entries(dir), QStringList{u"cheque.pdf"_qs});

    // A folder put in the file's place after the commit: the name cannot be taken.
    steps.clear();
    EXPECT_THROW(WriteWholeFileFrom(target(), [](QIODevice &file) { file.write("newest"); },
                                    {[&] {
                                         QFile::remove(target());
                                         QDir().mkdir(target());
                                         QDir().mkdir(target() + u"/inside"_qs);
                                         steps.append(u"commit"_qs);
                                     },
                                     [&] { steps.append(u"revoke"_qs); }}),
                 ReportError);
    EXPECT_EQ(steps, (QStringList{u"commit"_qs, u"revoke"_qs}));
    EXPECT_EQ(entries(dir), QStringList{u"cheque.pdf"_qs});
}

} // namespace

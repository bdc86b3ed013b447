/*
 * Tests how the program finds its folders and prepares a user's data folder. PlacesFor picks the
 * program and data folders from an override folder, from a `packaged` mark next to the executable,
 * or else from the build folder. PrepareDataFolder copies the delivered files into the data folder
 * on a first start, and on later starts adds only files that are still missing. InstalledFolder
 * builds such an install tree inside a temporary directory. writeFile and readFile are the helpers
 * that set up and read back the file contents.
 */
#include "data/ProgramFolder.h"
#include "platform/notify/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so nested paths such as ChequePic/... can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT in a void helper returns only from the helper; the failure is still recorded for the
    // test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so it can never equal an expected content, not even an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A program folder as installed: the delivered database and pictures, the
// mark of the package when `packaged`, read-only like the package's files.
struct InstalledFolder
{
    QTemporaryDir root;
    QString program() const { return root.path() + u"/usr/lib/delvan-cheque"_qs; }
    QString home() const { return root.path() + u"/home/.local/share"_qs; }

    explicit InstalledFolder(bool packaged)
    {
        writeFile(program() + u"/cheque.db"_qs, "delivered");
        writeFile(program() + u"/ChequePic/خالي.jpg"_qs, "blank");
        writeFile(program() + u"/ChequePic/melli.jpg"_qs, "melli");
        if (packaged)
            writeFile(program() + u"/packaged"_qs, "");
        // The database and one picture are made read-only like package files. This shows that the
        // user's copies become writable anyway.
        for (const QString &file : {u"/cheque.db"_qs, u"/ChequePic/melli.jpg"_qs})
            QFile::setPermissions(program() + file, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
};

} // namespace

TEST(ProgramFolderTest, TheFoldersFollowTheOverrideThePackageMarkOrTheBuildFolder)
{
    InstalledFolder packaged(true);
    InstalledFolder build(false);
    struct Case
    {
        const char *what;
        QString overrideFolder, executable, home;
        QString program, data;
        bool packaged;
    };
    // Folders are given with a trailing slash so that file names can be appended directly.
    const QString program = packaged.program() + u'/';
    // Packaged: the data goes under home/delvan-cheque. Build folder: program and data are the
    // same folder. Override: it wins over the package mark and reports packaged as false.
    const Case cases[] = {
        {"packaged", QString(), packaged.program(), packaged.home(), program, packaged.home() + u"/delvan-cheque/"_qs,
         true},
        {"build folder", QString(), build.program(), build.home(), build.program() + u'/', build.program() + u'/',
         false},
        {"override over the package", u"/srv/cheques/"_qs, packaged.program(), packaged.home(), u"/srv/cheques/"_qs,
         u"/srv/cheques/"_qs, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramPlaces places = PlacesFor(c.overrideFolder, c.executable, c.home);
        EXPECT_EQ(places.programFolder, c.program);
        EXPECT_EQ(places.dataFolder, c.data);
        EXPECT_EQ(places.packaged, c.packaged);
    }
}

TEST(ProgramFolderTest, AUsersFirstStartCopiesTheDeliveredFilesAndLaterStartsKeepHis)
{
    InstalledFolder installed(true);
    const ProgramPlaces places = PlacesFor(QString(), installed.program(), installed.home());
    // First start: the data folder is still empty, so every delivered file is copied.
    PrepareDataFolder(places);
    const QString data = places.dataFolder;
    EXPECT_EQ(readFile(data + u"cheque.db"_qs), "delivered");
    EXPECT_EQ(readFile(data + u"ChequePic/melli.jpg"_qs), "melli");
    EXPECT_EQ(readFile(data + u"ChequePic/خالي.jpg"_qs), "blank");
    // The user's own, writable by him and closed to others, though the
    // delivered files are read-only.
    EXPECT_TRUE(QFileInfo(data + u"cheque.db"_qs).isWritable());
    // The data folder keeps no read permission for group or others.
    EXPECT_EQ(QFileInfo(data).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // No half-copied cheque.db.copying is left behind.
    EXPECT_FALSE(QFileInfo::exists(data + u"cheque.db.copying"_qs));

    // His cheques and his replaced picture stay; a picture a newer package
    // delivers is added.
    writeFile(data + u"cheque.db"_qs, "his cheques");
    writeFile(data + u"ChequePic/melli.jpg"_qs, "his scan");
    // A picture that appears in the install after the first start.
    writeFile(installed.program() + u"/ChequePic/sepah.jpg"_qs, "sepah");
    // On a second start the existing files count as the user's, and only the missing picture is
    // copied.
    PrepareDataFolder(places);
    EXPECT_EQ(readFile(data + u"cheque.db"_qs), "his cheques");
    EXPECT_EQ(readFile(data + u"ChequePic/melli.jpg"_qs), "his scan");
    EXPECT_EQ(readFile(data + u"ChequePic/sepah.jpg"_qs), "sepah");
}

TEST(ProgramFolderTest, ABuildFolderIsLeftAsItIsAndAFolderThatCannotBeMadeIsTold)
{
    InstalledFolder build(false);
    const ProgramPlaces places = PlacesFor(QString(), build.program(), build.home());
    // For a build folder nothing is made under the home folder.
    PrepareDataFolder(places);
    EXPECT_FALSE(QFileInfo::exists(build.home()));

    // The data home is a file: no folder can be made under it.
    InstalledFolder installed(true);
    // The data home is a file, so the data folder under it cannot be made and PrepareDataFolder
    // must throw a UserError.
    writeFile(installed.home(), "not a folder");
    try {
        PrepareDataFolder(PlacesFor(QString(), installed.program(), installed.home()));
        FAIL() << "no error";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(u"ساخته نشد"_qs)) << error.message().toStdString();
    }
}

/*
 * Tests the update package path. A zip is signed with a new key pair and verified, and its entries
 * are unpacked below a folder. Archives with unsafe entry names are refused before any file is
 * written, and an existing link in the folder is not followed. The command-line tool that makes
 * keys and signs is tested as well. VerifyPackage deletes the package on every failure shown, and
 * ExtractUpdate writes nothing when any entry is unsafe.
 */
#include "UpdateTestFiles.h"

#include "update/PackageExtract.h"
#include "update/PackageSignature.h"
#include "update/UpdateError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class PackageTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The files below folder, relative, sorted.
    QStringList filesUnder(const QString &folder) const
    {
        QStringList files;
        // Lists only files, including hidden ones, as sorted relative paths, so comparisons ignore
        // the order in which they are listed.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    QTemporaryDir m_dir;
};

TEST_F(PackageTest, GoodSignatureVerifiesAndAnyChangeDeletesThePackage)
{
    const UpdateKeyPair keys = NewUpdateKeyPair();
    const UpdateKeyPair stranger = NewUpdateKeyPair();
    const QByteArray content = "PK the package's bytes";
    const QString package = path(u"cheque_1.3.1.zip"_qs);
    WriteTestFile(package, content);
    // The signature is base64 text, as its decoding below shows.
    const QByteArray signature = SignPackage(package, keys.secretKey);

    EXPECT_NO_THROW(VerifyPackage(package, signature, keys.publicKey));
    EXPECT_TRUE(QFile::exists(package));
    // The public key is accepted both as base64 and as raw bytes.
    EXPECT_NO_THROW(VerifyPackage(package, signature, QByteArray::fromBase64(keys.publicKey)));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QByteArray signature;
        QByteArray key;
    };
    QByteArray otherSignature = QByteArray::fromBase64(signature);
    // Flipping the lowest bit of the first byte keeps the signature decodable but no longer
    // matching.
    otherSignature[0] = char(otherSignature[0] ^ 1);
    const Case cases[] = {
        {"tampered package", content + ' ', signature, keys.publicKey},
        {"stranger's key", content, SignPackage(package, stranger.secretKey), keys.publicKey},
        {"altered signature", content, otherSignature.toBase64(), keys.publicKey},
        {"no signature", content, "", keys.publicKey},
        {"signature not base64", content, "not*base64", keys.publicKey},
        {"key not base64", content, signature, "###"},
    };
    for (const Case &c : cases) {
        // The package is rewritten for every case because each failed verification deletes it.
        WriteTestFile(package, c.bytes);
        EXPECT_THROW(VerifyPackage(package, c.signature, c.key), UpdateError) << c.name;
        EXPECT_FALSE(QFile::exists(package)) << c.name;
    }
}

TEST_F(PackageTest, UnpacksEntriesWithTheirFolders)
{
    const QString package = path(u"package.zip"_qs);
    // The "reports/" directory entry only creates the folder, so filesUnder doesn't list it.
    WriteTestZip(package,
                 {{"Delvan_Tarsim_Cheque", "new program"},
                  {"reports/", ""},
                  {"reports/cheque_print.fr3", "<report/>"},
                  {"copy_files.txt", ",Delvan_Tarsim_Cheque\nreports,cheque_print.fr3\n"}});
    const QString folder = path(u"temp"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    ExtractUpdate(package, folder);
    EXPECT_EQ(filesUnder(folder),
              (QStringList{u"Delvan_Tarsim_Cheque"_qs, u"copy_files.txt"_qs, u"reports/cheque_print.fr3"_qs}));
    EXPECT_EQ(ReadTestFile(folder + u"/reports/cheque_print.fr3"_qs), "<report/>");
}

TEST_F(PackageTest, UnsafeNamesRefuseThePackageBeforeAnythingIsWritten)
{
    const QString folder = path(u"work/temp"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Parent escapes, absolute paths in both slash styles, a drive letter, and .. after a real
    // folder.
    const QList<QByteArray> unsafe = {"../x", "/abs", "a/../../x", "..\\x", "\\abs", "C:\\x", "reports/../../x"};
    for (const QByteArray &name : unsafe) {
        const QString package = path(u"package.zip"_qs);
        // The unsafe entry comes last: the safe ones before it must not be written either.
        WriteTestZip(package, {{"first.txt", "1"}, {"reports/second.txt", "2"}, {name, "outside"}});
        EXPECT_THROW(ExtractUpdate(package, folder), UpdateError) << name.constData();
        // Both the work tree and the temporary root are checked, so nothing was written inside the
        // target or beside it; only package.zip remains.
        EXPECT_EQ(filesUnder(path(u"work"_qs)), QStringList()) << name.constData();
        EXPECT_EQ(filesUnder(m_dir.path()), QStringList{u"package.zip"_qs}) << name.constData();
    }
}

TEST_F(PackageTest, NotAZipArchiveIsRefused)
{
    const QString package = path(u"package.zip"_qs);
    WriteTestFile(package, "<html>not found</html>");
    ASSERT_TRUE(QDir().mkpath(path(u"temp"_qs)));
    EXPECT_THROW(ExtractUpdate(package, path(u"temp"_qs)), UpdateError);
}

TEST_F(PackageTest, AnEntryNeverWritesThroughALinkInTheFolder)
{
    const QString folder = path(u"temp"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = path(u"outside.txt"_qs);
    WriteTestFile(outside, "kept");
    // x.txt in the folder is a link to a file outside; extraction must replace the link with a
    // regular file and leave the outside file as it was.
    ASSERT_TRUE(QFile::link(outside, folder + u"/x.txt"_qs));
    const QString package = path(u"package.zip"_qs);
    WriteTestZip(package, {{"x.txt", "new"}});
    ExtractUpdate(package, folder);
    EXPECT_EQ(ReadTestFile(outside), "kept");
    EXPECT_FALSE(QFileInfo(folder + u"/x.txt"_qs).isSymLink());
    EXPECT_EQ(ReadTestFile(folder + u"/x.txt"_qs), "new");
}

// The publisher's commands: a key pair whose secret stays private, and a
// signature the program accepts.
TEST_F(PackageTest, CliMakesKeysAndSignsAPackageTheProgramAccepts)
{
    const QString secret = path(u"update.key"_qs);
    QProcess keys;
    // update-keys writes the secret key to the given file and prints the public key on standard
    // output.
    keys.start(QString::fromUtf8(CHEQUE_CLI), {u"update-keys"_qs, u"--secret-key"_qs, secret});
    ASSERT_TRUE(keys.waitForFinished(60000));
    ASSERT_EQ(keys.exitCode(), 0) << keys.readAllStandardError().constData();
    const QByteArray publicKey = keys.readAllStandardOutput().trimmed();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &status), 0);
    // The secret key file is readable and writable by its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    QProcess again;
    again.start(QString::fromUtf8(CHEQUE_CLI), {u"update-keys"_qs, u"--secret-key"_qs, secret});
    ASSERT_TRUE(again.waitForFinished(60000));
    // Exit code 1 when the secret key file already exists.
    EXPECT_EQ(again.exitCode(), 1) << "an existing secret key is never overwritten";

    const QString package = path(u"cheque_1.3.1.zip"_qs);
    WriteTestZip(package, {{"copy_files.txt", ",Delvan_Tarsim_Cheque\n"}});
    QProcess sign;
    sign.start(QString::fromUtf8(CHEQUE_CLI), {u"sign-update"_qs, u"--secret-key"_qs, secret, package});
    ASSERT_TRUE(sign.waitForFinished(60000));
    ASSERT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().constData();
    const QByteArray signature = sign.readAllStandardOutput().trimmed();
    EXPECT_NO_THROW(VerifyPackage(package, signature, publicKey));

    QProcess usage;
    usage.start(QString::fromUtf8(CHEQUE_CLI), {u"sign-update"_qs, package});
    ASSERT_TRUE(usage.waitForFinished(60000));
    // Leaving out --secret-key gives exit code 2.
    EXPECT_EQ(usage.exitCode(), 2);
}

} // namespace

/*
 * Checks version comparison, the program's own version, and the reading of a version file's update
 * section. CompareVersions is tried both ways round for every case, and ReadVersionFile is tried
 * on files written to a temporary folder, including text that isn't INI at all.
 */
#include "UpdateTestFiles.h"

#include "update/UpdateError.h"
#include "update/UpdateVersion.h"
#include "update/VersionFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char *a;
    const char *b;
    int expected; // the sign of the comparison
};

class CompareVersionsTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(CompareVersionsTest, ComparesComponentsAsNumbers)
{
    const VersionCase c = GetParam();
    // Reduces a result to -1, 0 or 1, since only its sign is checked.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(CompareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.expected)
        << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign.
    EXPECT_EQ(sign(CompareVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a))), -c.expected)
        << c.b << " vs " << c.a;
}

// Missing components count as zero, blanks and leading zeros are ignored, and empty or non-numeric
// text is lower. The last case's components have 21 and 20 digits, past a 64-bit integer, yet
// compare by value.
INSTANTIATE_TEST_SUITE_P(Versions, CompareVersionsTest,
                         ::testing::Values(VersionCase{"1.3.0", "1.3.0", 0}, VersionCase{"1.3.1", "1.3.0", 1},
                                           VersionCase{"1.10.0", "1.3.0", 1}, VersionCase{"1.2.9", "1.3.0", -1},
                                           VersionCase{"2.0", "1.99.99", 1}, VersionCase{"1.3", "1.3.0", 0},
                                           VersionCase{" 01.3.0 ", "1.3.0", 0}, VersionCase{"", "1.3.0", -1},
                                           VersionCase{"abc", "1.3.0", -1}, VersionCase{"1.3.0b", "1.3.0", 1},
                                           VersionCase{"123456789012345678901.0", "99999999999999999999.0", 1}));

TEST(ProgramVersion, IsTheReleasedOne)
{
    // The same text the schema tests use as the version updated from.
    EXPECT_EQ(kProgramVersion, u"1.3.0"_qs);
}

struct VersionFileCase
{
    const char *name;
    QByteArray text;
    const char *version;
    const char *file;
    const char *signature;
};

class ReadVersionFileTest : public ::testing::TestWithParam<VersionFileCase>
{
};

TEST_P(ReadVersionFileTest, ReadsTheUpdateSection)
{
    const VersionFileCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"update.ini"_qs);
    WriteTestFile(path, c.text);
    const UpdateOffer offer = ReadVersionFile(path);
    EXPECT_EQ(offer.version, QString::fromUtf8(c.version));
    EXPECT_EQ(offer.file, QString::fromUtf8(c.file));
    EXPECT_EQ(offer.signature, QByteArray(c.signature));
}

// Section and key names match regardless of case and blanks, and quotes around a value are
// dropped. Other sections and keys before any section are ignored, and the first of two equal keys
// wins. A missing signature gives empty bytes, and a signature is compared as written.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadVersionFileTest,
    ::testing::Values(VersionFileCase{"Whole",
                                      "[update]\r\nsoftware_version=1.3.1\r\nsoftware_file=cheque_1.3.1.zip\r\n"
                                      "software_signature=c2lnbmF0dXJl\r\n",
                                      "1.3.1", "cheque_1.3.1.zip", "c2lnbmF0dXJl"},
                      VersionFileCase{
                          "OtherSectionsAndCase",
                          "; published\n[other]\nsoftware_version=9.9.9\n[ Update ]\nSoftware_Version = \"1.10.0\" \n"
                          "software_file=a,b.zip\n",
                          "1.10.0", "a,b.zip", ""},
                      VersionFileCase{"FirstOccurrenceCounts",
                                      "[update]\nsoftware_version=1.4.0\nsoftware_version=1.5.0\n", "1.4.0", "", ""},
                      VersionFileCase{"MissingKeys", "[update]\n", "", "", ""},
                      VersionFileCase{"NotAnIni", "<html><body>404 not found</body></html>", "", "", ""},
                      VersionFileCase{"KeysOutsideTheSection", "software_version=1.4.0\n", "", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadVersionFile, MissingFileReadsEmpty)
{
    // A missing file gives an empty offer rather than an exception.
    const UpdateOffer offer = ReadVersionFile(u"/nonexistent/update.ini"_qs);
    EXPECT_TRUE(offer.version.isEmpty());
    EXPECT_TRUE(offer.file.isEmpty());
}

TEST(ReadVersionFile, PackageNameThatLeavesTheFolderIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"update.ini"_qs);
    // A parent step, an absolute path, a subfolder, a backslash, or ".." alone each throw
    // UpdateError.
    for (const char *name : {"../cheque.zip", "/srv/cheque.zip", "sub/cheque.zip", "..\\cheque.zip", ".."}) {
        WriteTestFile(path, QByteArray("[update]\nsoftware_version=1.4.0\nsoftware_file=") + name + "\n");
        EXPECT_THROW(ReadVersionFile(path), UpdateError) << name;
    }
}

} // namespace

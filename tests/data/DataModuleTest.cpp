/*
 * Tests the data module against a temporary program folder: opening its cheque.db, reading and
 * writing parameters, single-value lookups, SQL tracing chosen by a command-line switch, refusing
 * a missing database, and the text file writer. SetUp opens the database first, then routes plain
 * messages into `messages` so a test can check what the user would have been told, then seeds two
 * banks that the lookup tests count and name. TearDown puts the previous message handler back.
 */
#include "TempProgramFolder.h"

#include "data/DataModule.h"
#include "data/LookupValue.h"
#include "data/Parameters.h"
#include "data/ProgramFolder.h"
#include "platform/db/DatabaseError.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "platform/notify/UserError.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dm.OpenDatabase();
        // The old handler is kept so that TearDown can restore it; otherwise a lambda that
        // captures this fixture would stay installed after the fixture is gone.
        previous = setPlainMessageHandler([this](const QString &message) { messages.append(message); });
        dm.Connection().execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي')"_qs);
    }
    void TearDown() override { setPlainMessageHandler(previous); }

    TempProgramFolder folder;
    DataModule dm;
    QStringList messages;
    PlainMessageHandler previous;
};

TEST_F(DataModuleTest, OpensTheProgramFoldersDatabaseAndIsReachableAsDM)
{
    // Constructing a DataModule makes it the one DM points at.
    EXPECT_EQ(DM, &dm);
    EXPECT_EQ(ProgramFolder(), folder.folder());
    EXPECT_EQ(dm.Connection().path(), folder.path(u"cheque.db"_qs));
}

TEST_F(DataModuleTest, ReadsAndWritesOnlyExistingParameters)
{
    // Before any write, run_num reads "0" from the folder's database.
    EXPECT_EQ(ReadParameter(dm.Connection(), u"run_num"_qs), u"0");
    WriteParameter(dm.Connection(), u"run_num"_qs, u"3"_qs);
    EXPECT_EQ(ReadParameter(dm.Connection(), u"run_num"_qs), u"3");

    // A parameter the table does not hold reads as a null string. Writing it creates no row, so it
    // still reads as null afterwards.
    EXPECT_EQ(ReadParameter(dm.Connection(), u"no_such"_qs), QString());
    WriteParameter(dm.Connection(), u"no_such"_qs, u"1"_qs);
    EXPECT_EQ(ReadParameter(dm.Connection(), u"no_such"_qs), QString());

    // A name that looks like SQL is only ever a value.
    WriteParameter(dm.Connection(), u"x' or '1'='1"_qs, u"9"_qs);
    // The injected name touched no row, so run_num still holds the 3 written above.
    EXPECT_EQ(ReadParameter(dm.Connection(), u"run_num"_qs), u"3");
}

TEST_F(DataModuleTest, LookupValueReturnsOneValueZeroOrNull)
{
    QVariant result = u"unchanged"_qs;
    // With the count aggregate, key 2 matches one bank and gives 1. Key 99 below gives 0, a real
    // value rather than a null.
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, u"count"_qs, u"bank_code"_qs, 2);
    EXPECT_EQ(result.toInt(), 1);

    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, u"count"_qs, u"bank_code"_qs, 99);
    EXPECT_TRUE(result.isValid() && !result.isNull());
    EXPECT_EQ(result.toInt(), 0);

    // With no aggregate the named column of the matching row is returned. When no row matches, as
    // for 99 below, the result is null.
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, QString(), u"bank_name"_qs, 2);
    EXPECT_EQ(result.toString(), u"ملي");

    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, QString(), u"bank_name"_qs, 99);
    EXPECT_TRUE(result.isNull());

    // Several keys, paired in order; a text key binds as text.
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code=;bank_name="_qs, result, QString(), u"bank_code"_qs,
                QVariantList{1, u"ملت"_qs});
    // Keys pair with conditions in order: bank_code=1 and bank_name='ملت' match bank 1, so its
    // code is 1. Below, bank 1 is not named ملي, so the count is 0.
    EXPECT_EQ(result.toInt(), 1);
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_code=;bank_name="_qs, result, u"count"_qs, u"bank_code"_qs,
                QVariantList{1, u"ملي"_qs});
    EXPECT_EQ(result.toInt(), 0);
    // None of these lookups matched more than one row, so none of them produced a message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataModuleTest, LookupValueOfSeveralRowsSaysSoAndKeepsTheResult)
{
    // A key that is neither text nor a number adds no condition, so the whole
    // table is read: nothing at all, a null (as an empty grid cell or a null
    // column gives it), a null text.
    const struct
    {
        // Label shown by SCOPED_TRACE when this case fails.
        const char *name;
        QVariant key;
    } nullKeys[] = {
        {"invalid", QVariant()},
        {"null pointer", QVariant::fromValue(nullptr)},
        {"null of a text column", QVariant(QMetaType::fromType<QString>())},
        {"null text", QVariant(QString())},
    };
    for (const auto &c : nullKeys) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QVariant result = u"kept"_qs;
        LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, QString(), u"bank_name"_qs, c.key);
        // Both banks match, so the result keeps its old value and the user gets exactly one
        // message.
        EXPECT_EQ(result, QVariant(u"kept"_qs));
        EXPECT_EQ(messages, QStringList{u"تابع مقداري بيش از يك ركورد را بر مي گرداند"_qs});

        // With an aggregate the whole table is one row.
        LookupValue(dm.Connection(), u"bank"_qs, u"bank_code="_qs, result, u"count"_qs, u"bank_code"_qs, c.key);
        // Counting over both banks gives 2.
        EXPECT_EQ(result.toInt(), 2);

        // Among several keys only the null one drops out.
        LookupValue(dm.Connection(), u"bank"_qs, u"bank_code=;bank_name="_qs, result, QString(), u"bank_name"_qs,
                    QVariantList{c.key, u"ملت"_qs});
        // With the null key left out, only bank_name='ملت' applies, and it picks bank 1.
        EXPECT_EQ(result.toString(), u"ملت"_qs);
    }
}

TEST_F(DataModuleTest, LookupValueComparesAnEmptyTextAsText)
{
    // Empty text is still text: it is compared, and no bank has an empty name.
    QVariant result = u"before"_qs;
    // Comparing with an empty name matches no bank, so the plain lookup gives null and the count
    // below gives 0.
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_name="_qs, result, QString(), u"bank_code"_qs, QVariant(u""_qs));
    EXPECT_TRUE(result.isNull());
    LookupValue(dm.Connection(), u"bank"_qs, u"bank_name="_qs, result, u"count"_qs, u"bank_code"_qs, QVariant(u""_qs));
    EXPECT_EQ(result.toInt(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataModuleTest, TraceFollowsTheFirstArgumentOnly)
{
    // The trace log is written into the program folder.
    const QString log = folder.path(u"sql_log.txt"_qs);
    auto logText = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    dm.setCommandLineArguments({u"/Trace_To_File"_qs});
    dm.TraceSql(u"select 1\r\n"_qs);
    dm.TraceSql(u"select 2\r\n"_qs);
    // As the first argument, /Trace_To_File appends each statement to the log, each preceded by
    // CRLF.
    EXPECT_EQ(logText(), u"\r\nselect 1\r\n\r\nselect 2\r\n");

    // The same switch in second place turns no tracing on.
    dm.setCommandLineArguments({u"-x"_qs, u"/trace_to_file"_qs});
    dm.TraceSql(u"select 3\r\n"_qs);
    EXPECT_FALSE(logText().contains(u"select 3"));

    QGuiApplication::clipboard()->setText(u"before"_qs);
    // /TRACE as the first argument puts the statement on the clipboard in place of its old text,
    // and writes nothing to the log.
    dm.setCommandLineArguments({u"/TRACE"_qs});
    dm.TraceSql(u"select 4\r\n"_qs);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"select 4\r\n");
    EXPECT_FALSE(logText().contains(u"select 4"));
}

TEST_F(DataModuleTest, AMissingDatabaseIsAnErrorAndIsNeverCreated)
{
    QFile::remove(folder.path(u"cheque.db"_qs));
    // Opening throws when the file is gone, creates no empty database in its place and leaves the
    // connection closed.
    EXPECT_THROW(dm.OpenDatabase(), DatabaseError);
    EXPECT_FALSE(QFile::exists(folder.path(u"cheque.db"_qs)));
    EXPECT_FALSE(dm.Connection().isOpen());
}

TEST(TextFile, WritesAtEitherEndAndRefusesAMissingName)
{
    QTemporaryDir dir;
    TextFile file;
    // With no FileName set, WriteText throws a UserError instead of writing.
    try {
        file.WriteText(u"x"_qs, true);
        ADD_FAILURE() << "no error";
    } catch (const UserError &error) {
        // Shown like every other error, whatever the process's locale.
        EXPECT_EQ(error.message(), u"فايل انتخاب نشده است");
        EXPECT_EQ(ErrorText(error), u"فايل انتخاب نشده است");
    }

    file.FileName = dir.filePath(u"log.txt"_qs);
    // WriteText returns the file's size afterwards. "abcdef" at the end gives 6. "XY" at the start
    // overwrites two bytes and leaves the size at 6. "!" at the end gives 7, so the file reads
    // XYcdef!.
    EXPECT_EQ(file.WriteText(u"abcdef"_qs, true), 6);
    EXPECT_EQ(file.WriteText(u"XY"_qs, false), 6); // the bytes beyond stay
    EXPECT_EQ(file.WriteText(u"!"_qs, true), 7);
    QFile written(file.FileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("XYcdef!"));
}

} // namespace

/*
 * Tests the online update against a local site that answers as each test sets it, then checks the
 * boxes shown, the paths requested, what is left in temp, the database and its backups. SetUp
 * points user-scope INI settings at a temporary folder, stores a freshly made public key there and
 * opens the database as admin, so packages signed with m_keys.secretKey verify and all others
 * fail. offer publishes a version file and a package; the answer to the next box must be queued
 * with MsgDlgTesting before runUpdate, which records the script path instead of starting it. The
 * last tests call RunHiddenAndClose directly with small shell scripts.
 */
#include "TempProgramFolder.h"
#include "UpdateSiteServer.h"

#include "data/DataModule.h"
#include "data/safety/DatabaseBackups.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/update/OnlineUpdate.h"
#include "ui/update/ProgressWindow.h"
#include "update/PackageSignature.h"
#include "update/UpdateError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <optional>

namespace {

// A zip archive of the given entries, as the site publishes a package.
QByteArray ZipOf(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    // libzip writes to a path, so the archive is built on disk in a temporary folder and read
    // back; the folder and file go away when dir leaves scope.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(u"p.zip"_qs).toLocal8Bit();
    int error = 0;
    // ZIP_TRUNCATE empties a file of that name if one exists. If the open fails, an empty array
    // comes back, and no test treats that as a valid package.
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const auto &[name, data] : entries) {
        // The final 0 tells libzip not to free the buffer; the bytes stay owned by entries, which
        // outlive zip_close, where the sources are actually read.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        // Names are stored exactly as given, so an entry such as "../x" reaches the update
        // unchanged, which the climbing-out test relies on.
        zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    }
    // The archive is only written to the file here, so reading the file before this call would
    // give nothing.
    zip_close(archive);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SignPackage takes a file name, so the bytes are written out first. Signing one package and
// offering another gives a signature made with the right key that still fails to verify.
QByteArray SignatureOf(const QByteArray &package, const QByteArray &secretKey)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"p.zip"_qs));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(package);
    file.close();
    return SignPackage(file.fileName(), secretKey);
}

// A signature that reads as one, of no package.
const QByteArray AnySignature = QByteArray(64, 's').toBase64();

class OnlineUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_config.isValid());
        // Sends user-scope INI settings to m_config, so the key and max_package_mb never touch
        // real settings; this must come before any QSettings object below.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        // A new pair for each test; only the public half is stored, under update/public_key, where
        // the update reads it.
        m_keys = NewUpdateKeyPair();
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
        settings.setValue(u"update/public_key"_qs, QString::fromLatin1(m_keys.publicKey));
        settings.sync();
        MsgDlgTesting::reset();
        // The database is opened only after the settings and key are in place, and m_dm.reset in
        // TearDown closes it before the next test.
        m_dm.emplace([](DataModule &dm) {
            dm.OpenDatabase();
            dm.setCurrentUser(u"admin"_qs);
        });
    }

    void TearDown() override
    {
        m_dm.reset();
        MsgDlgTesting::reset();
    }

    void offer(const QString &version, const QByteArray &package, const QByteArray &signature)
    {
        // The signature is pasted in as raw bytes, so an empty or non-base64 one reaches the
        // update exactly as given.
        const QByteArray ini = "[update]\nsoftware_version=" + version.toUtf8()
            + "\nsoftware_file=cheque_update.zip\nsoftware_signature=" + signature + "\n";
        // Each call replaces both answers, so a loop that calls offer again starts each case from
        // the same site; answers for other paths stay as they were.
        m_site.setAnswer(u"/downloads/update_schq.txt"_qs, {ini});
        m_site.setAnswer(u"/downloads/cheque_update.zip"_qs, {package});
    }

    // Runs the update (of a packaged install when `packaged`); the script it
    // would start is recorded instead.
    void runUpdate(int timeoutMs = 5000, bool packaged = false)
    {
        // A fresh OnlineUpdate for each run, so no state carries over between cases in a loop.
        OnlineUpdate update;
        update.siteBaseUrl = QUrl(m_site.baseUrl());
        update.programFolder = m_program.folder();
        update.packaged = packaged;
        update.downloadTimeoutMs = timeoutMs;
        // Replaces starting the script and closing the window; m_started shows whether the update
        // got as far as that step.
        update.runHiddenAndClose = [this](const QString &script) { m_started.append(script); };
        update.run();
    }

    // The message of the update's error box (empty when it ended without one).
    QString updateError(int timeoutMs = 5000)
    {
        // Only UpdateError is caught, so any other exception still fails the test.
        try {
            runUpdate(timeoutMs);
        } catch (const UpdateError &error) {
            return error.message();
        }
        return {};
    }

    static void setSetting(const QString &key, const QVariant &value)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
        settings.setValue(key, value);
        settings.sync();
    }

    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        return texts;
    }

    // Recursive and includes hidden files, giving paths relative to temp and sorted, so the
    // comparison does not depend on directory order; a missing temp folder gives an empty list.
    QStringList tempFiles() const
    {
        QStringList files;
        const QString temp = m_program.path(u"temp"_qs);
        QDirIterator it(temp, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(temp).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    // Reads the first column of the first row through the connection opened in SetUp; with no row
    // it returns an invalid QVariant, whose toInt() is 0.
    QVariant selectValue(const QString &sql)
    {
        SqlQuery query(DM->Connection());
        query.prepare(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    // The text names the offered version and the installed 1.3.0, which is what the version cases
    // below compare against.
    static QString question(const QString &version)
    {
        return u"نسخه "_qs + version
            + u" آماده دانلود از سايت ميناوک مي باشد \nنسخه جاري 1.3.0 مي باشد \n"
              u"آيا بروز رساني شود؟"_qs;
    }

    TempProgramFolder m_program;
    QTemporaryDir m_config;
    UpdateSiteServer m_site;
    // Optional so the database can be opened in SetUp and closed in TearDown, not when the fixture
    // is built.
    std::optional<DataModule> m_dm;
    UpdateKeyPair m_keys;
    // Script paths handed to runHiddenAndClose, in order.
    QStringList m_started;
};

const QString UpToDate = u"نرم افزار شما بروز مي باشد ، نسخه جديدي در سايت وجود ندارد"_qs;

TEST_F(OnlineUpdateTest, VersionsOfferedAsVersions)
{
    struct Case
    {
        const char *version;
        bool offered;
    };
    // Versions compare part by part as numbers: "1.10.0" is newer than "1.3.0" even though it
    // sorts first as text, and 1.3.0 itself is not newer.
    const Case cases[] = {{"1.3.0", false}, {"1.2.9", false}, {"1.3.1", true}, {"1.10.0", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        offer(QString::fromLatin1(c.version), "package", AnySignature);
        // For an offered version this No answers the question; for the others it answers the
        // up-to-date box.
        MsgDlgTesting::setNextAnswer(mrNo);
        runUpdate();
        const QString expected = c.offered ? question(QString::fromLatin1(c.version)) : UpToDate;
        EXPECT_EQ(shownTexts(), QStringList{expected});
        // The answer is saved as update.ini; No stops before anything else.
        EXPECT_TRUE(QFile::exists(m_program.path(u"update.ini"_qs)));
        // With No, the package is never requested and no temp folder is made.
        EXPECT_FALSE(m_site.requestedPaths().contains(u"/downloads/cheque_update.zip"_qs));
        EXPECT_FALSE(QFileInfo::exists(m_program.path(u"temp"_qs)));
        EXPECT_TRUE(m_started.isEmpty());
        // Clears queued answers and recorded boxes so the next case starts empty.
        MsgDlgTesting::reset();
    }
}

TEST_F(OnlineUpdateTest, ASiteThatDoesNotAnswerIsTold)
{
    // The site is closed, so no connection is made at all; the update reports no internet and
    // writes no update.ini.
    m_site.setAnswer(u"/check_avail.html"_qs, {});
    m_site.close();
    MsgDlgTesting::setNextAnswer(mrOk);
    runUpdate();
    EXPECT_EQ(shownTexts(), QStringList{u"ارتباط اينترنت شناسايي نگرديد"_qs});
    EXPECT_FALSE(QFile::exists(m_program.path(u"update.ini"_qs)));
}

TEST_F(OnlineUpdateTest, APackagedInstallPointsToThePackageManagerAndAsksNoSite)
{
    offer(u"1.3.1"_qs, "package", AnySignature);
    MsgDlgTesting::setNextAnswer(mrOk);
    runUpdate(5000, true);
    EXPECT_EQ(shownTexts(), QStringList{kPackagedUpdateMessage});
    // For a packaged install only the package-manager message is shown, and the site receives no
    // request, not even for the version file.
    EXPECT_TRUE(m_site.requestedPaths().isEmpty());
    EXPECT_FALSE(QFile::exists(m_program.path(u"update.ini"_qs)));
    EXPECT_TRUE(m_started.isEmpty());
}

TEST_F(OnlineUpdateTest, AVersionFileThatIsNoneIsUpToDate)
{
    // A page that is not INI gives no version and counts as up to date, unlike the later cases
    // where the version file does not arrive whole.
    m_site.setAnswer(u"/downloads/update_schq.txt"_qs, {"<html>not here</html>"});
    MsgDlgTesting::setNextAnswer(mrOk);
    runUpdate();
    EXPECT_EQ(shownTexts(), QStringList{UpToDate});
}

TEST_F(OnlineUpdateTest, APackageWithAWrongSignatureIsDeletedAndNothingUnpacked)
{
    // The signature is of other, so it is well formed and made with the right key but does not
    // match the bytes downloaded.
    const QByteArray package =
        ZipOf({{"copy_files.txt", ",Delvan_Tarsim_Cheque\n"}, {"Delvan_Tarsim_Cheque", "#!/bin/sh\n"}});
    const QByteArray other = ZipOf({{"copy_files.txt", ",x\n"}});
    offer(u"1.3.1"_qs, package, SignatureOf(other, m_keys.secretKey));
    // Something an earlier update left is gone once the folder is emptied.
    QDir().mkpath(m_program.path(u"temp/old"_qs));
    // The leftover file is planted before the run; afterwards temp still exists but holds nothing,
    // not even the rejected zip.
    QFile(m_program.path(u"temp/old/left.txt"_qs)).open(QIODevice::WriteOnly);

    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_THROW(runUpdate(), UpdateError);
    EXPECT_EQ(shownTexts(), QStringList{question(u"1.3.1"_qs)});
    EXPECT_TRUE(m_site.requestedPaths().contains(u"/downloads/cheque_update.zip"_qs));
    EXPECT_TRUE(QFileInfo(m_program.path(u"temp"_qs)).isDir());
    EXPECT_EQ(tempFiles(), QStringList());
    EXPECT_TRUE(m_started.isEmpty());
}

TEST_F(OnlineUpdateTest, ASignedPackageIsUnpackedAndItsScriptWritten)
{
    // sql_script.sql lines are version,statement; copy_files.txt lines pair a target folder with a
    // file in the package.
    const QByteArray package = ZipOf({
        {"copy_files.txt", ",Delvan_Tarsim_Cheque\nreports,x.fr3\n"},
        {"Delvan_Tarsim_Cheque", "#!/bin/sh\n"},
        {"x.fr3", "<report/>"},
        {"sql_script.sql",
         "1.2.0,create table old_step (a integer);\n"
         "1.4.0,create table new_step (a integer);\n"},
    });
    offer(u"1.10.0"_qs, package, SignatureOf(package, m_keys.secretKey));
    MsgDlgTesting::setNextAnswer(mrYes);
    runUpdate();

    EXPECT_EQ(shownTexts(), QStringList{question(u"1.10.0"_qs)});
    ASSERT_EQ(m_started, QStringList{m_program.path(u"temp/update.sh"_qs)});
    // Besides the package's own entries, temp holds the downloaded zip, the update.sh passed to
    // m_started and sql_script2.sql, which the update writes itself.
    EXPECT_EQ(tempFiles(),
              (QStringList{u"Delvan_Tarsim_Cheque"_qs, u"cheque_update.zip"_qs, u"copy_files.txt"_qs,
                           u"sql_script.sql"_qs, u"sql_script2.sql"_qs, u"update.sh"_qs, u"x.fr3"_qs}));
    // Only the newer line's statement ran.
    EXPECT_EQ(selectValue(u"select count(*) from sqlite_master where name = 'new_step'"_qs).toInt(), 1);
    // The 1.2.0 line is not above the installed 1.3.0, so old_step was never created, while 1.4.0
    // is above it and ran.
    EXPECT_EQ(selectValue(u"select count(*) from sqlite_master where name = 'old_step'"_qs).toInt(), 0);

    // The database as it was before the update is kept.
    const QList<BackupFile> backups = ListBackups(m_program.folder());
    // Exactly one backup, of kind Update, taken before the statements ran: it has no new_step
    // table.
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].kind, BackupKind::Update);
    SqlDatabase before;
    // Opened read-only so that checking the backup cannot change it.
    before.open(backups[0].path, SqlDatabase::Access::ReadOnly);
    SqlQuery query(before);
    query.prepare(u"select count(*) from sqlite_master where name = 'new_step'"_qs);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST_F(OnlineUpdateTest, APackageClimbingOutOfTempIsRefused)
{
    // The "../x" entry points outside temp; the unpacking refuses it and leaves only the
    // downloaded zip, with nothing written to the program folder.
    const QByteArray package = ZipOf({{"copy_files.txt", ",x\n"}, {"../x", "outside"}});
    offer(u"1.3.1"_qs, package, SignatureOf(package, m_keys.secretKey));
    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_THROW(runUpdate(), UpdateError);
    EXPECT_FALSE(QFile::exists(m_program.path(u"x"_qs)));
    EXPECT_EQ(tempFiles(), QStringList{u"cheque_update.zip"_qs});
    EXPECT_TRUE(m_started.isEmpty());
}

// The stop button is there whether or not the server tells the size.
TEST_F(OnlineUpdateTest, AStoppedDownloadEndsWithoutAMessage)
{
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "size announced" : "no size");
        // 400000 bytes that stop after 10000, so the download stays open until the stop button
        // ends it.
        UpdateSiteServer::Answer stalled{QByteArray(400000, 'p')};
        stalled.stallAfter = 10000;
        stalled.contentLength = announced;
        offer(u"1.3.1"_qs, {}, AnySignature);
        m_site.setAnswer(u"/downloads/cheque_update.zip"_qs, stalled);

        // The stop button of the progress window, once it shows.
        QTimer poll;
        // Every 10 ms, looks for a visible progress window not yet cancelled, queues Yes for the
        // confirmation box and clicks stop; the cancelled() check keeps it from clicking a second
        // time.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<ProgressWindow *>(window);
                if (progress && progress->isVisible() && !progress->cancelled()) {
                    MsgDlgTesting::setNextAnswer(mrYes);
                    QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
                }
            }
        });
        poll.start(10);
        // This Yes answers the update question; the one queued in the timer answers the
        // confirmation after stop.
        MsgDlgTesting::setNextAnswer(mrYes);
        runUpdate();
        poll.stop();

        // A stop by the user throws nothing; the two boxes are the question and the confirmation,
        // and temp is left empty.
        EXPECT_EQ(shownTexts(), (QStringList{question(u"1.3.1"_qs), u"آيا مطمئن هستيد؟"_qs}));
        EXPECT_EQ(tempFiles(), QStringList());
        EXPECT_TRUE(m_started.isEmpty());
        MsgDlgTesting::reset();
    }
}

// A version file that does not come whole is never taken for "no newer
// version": one box says that the version file failed, and why.
TEST_F(OnlineUpdateTest, AVersionFileThatFailsIsToldAsSuchNotAsUpToDate)
{
    struct Case
    {
        const char *name;
        UpdateSiteServer::Answer answer;
        // A part of the message that tells why.
        QString why;
    };
    // Only 9 bytes of the version file arrive before the connection goes quiet.
    UpdateSiteServer::Answer stalled{"[update]\nsoftware_version=1.3.1\n"};
    stalled.stallAfter = 9;
    // Over 64 KiB, sent both with and without a Content-Length header.
    UpdateSiteServer::Answer large{"[update]\nsoftware_version=1.3.1\n" + QByteArray(70000, ';')};
    UpdateSiteServer::Answer largeUnannounced = large;
    largeUnannounced.contentLength = false;
    UpdateSiteServer::Answer broken{"[update]\nsoftware_version=1.3.1\n"};
    // The connection is closed after 9 bytes, so the file arrives cut short.
    broken.closeAfter = 9;
    const Case cases[] = {
        {"500", UpdateSiteServer::ErrorStatus(500), u"500"_qs},
        {"stalled", stalled, u"1 ثانيه"_qs},
        {"redirected to a file", UpdateSiteServer::RedirectTo("file:///etc/passwd"), u"file:///etc/passwd"_qs},
        {"larger than 64 KiB", large, u"64"_qs},
        {"larger than 64 KiB, no size", largeUnannounced, u"64"_qs},
        {"cut short", broken, u"قطع"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_site.setAnswer(u"/downloads/update_schq.txt"_qs, c.answer);
        // A 300 ms timeout keeps the stalled case short.
        const QString message = updateError(300);
        EXPECT_TRUE(message.contains(u"فايل نسخه سايت"_qs)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.why)) << message.toStdString();
        // No box is shown: the failure comes back as an UpdateError instead of the up-to-date box,
        // and the question is never asked.
        EXPECT_EQ(shownTexts(), QStringList());
        // The failure comes before any temp folder is made.
        EXPECT_FALSE(QFileInfo::exists(m_program.path(u"temp"_qs)));
    }
}

TEST_F(OnlineUpdateTest, APackageThatFailsAfterYesIsTold)
{
    struct Case
    {
        const char *name;
        UpdateSiteServer::Answer answer;
        QString why;
    };
    // 100000 bytes, with the connection closed after 1000.
    UpdateSiteServer::Answer broken{QByteArray(100000, 'p')};
    broken.closeAfter = 1000;
    UpdateSiteServer::Answer stalled{QByteArray(100000, 'p')};
    // 100000 bytes that stall after 1000.
    stalled.stallAfter = 1000;
    const Case cases[] = {
        {"404", UpdateSiteServer::ErrorStatus(404), u"404"_qs},
        {"500", UpdateSiteServer::ErrorStatus(500), u"500"_qs},
        {"cut short", broken, u"قطع"_qs},
        {"stalled", stalled, u"1 ثانيه"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty package from offer is replaced at once by the case's answer.
        offer(u"1.3.1"_qs, {}, AnySignature);
        m_site.setAnswer(u"/downloads/cheque_update.zip"_qs, c.answer);
        MsgDlgTesting::setNextAnswer(mrYes);
        const QString message = updateError(300);
        EXPECT_TRUE(message.contains(u"بسته بروز رساني"_qs)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"cheque_update.zip"_qs)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.why)) << message.toStdString();
        // Each failure follows a Yes to the question, and whatever was partly downloaded is
        // removed from temp.
        EXPECT_EQ(shownTexts(), QStringList{question(u"1.3.1"_qs)});
        EXPECT_EQ(tempFiles(), QStringList());
        EXPECT_TRUE(m_started.isEmpty());
    }
}

// The limit of the settings stops a package as soon as it has passed it,
// told by the server or not.
TEST_F(OnlineUpdateTest, APackageLargerThanTheSettingsAllowIsRefusedAsItArrives)
{
    // Sets the package limit to 1 MB for both runs below.
    setSetting(u"update/max_package_mb"_qs, 1);
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "size announced" : "no size");
        offer(u"1.3.1"_qs, {}, AnySignature);
        UpdateSiteServer::Answer huge;
        // 128 MiB is generated on demand; the check below requires far less than that to have been
        // sent.
        huge.generatedSize = qint64(128) * 1024 * 1024;
        huge.contentLength = announced;
        m_site.setAnswer(u"/downloads/cheque_update.zip"_qs, huge);
        MsgDlgTesting::setNextAnswer(mrYes);
        const QString message = updateError();
        EXPECT_TRUE(message.contains(u"بسته بروز رساني"_qs)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"max_package_mb"_qs)) << message.toStdString();
        // Stopped near the limit, far from the end of what the server had.
        EXPECT_LT(m_site.generatedBytesSent(u"/downloads/cheque_update.zip"_qs), qint64(64) * 1024 * 1024);
        EXPECT_EQ(shownTexts(), QStringList{question(u"1.3.1"_qs)});
        EXPECT_EQ(tempFiles(), QStringList());
    }
}

TEST_F(OnlineUpdateTest, AVersionFileWithoutASignatureIsRefusedBeforeTheDownload)
{
    // An empty signature and one that is not base64; both must be refused before the package is
    // requested.
    for (const QByteArray &signature : {QByteArray(), QByteArray("not base64 at all!")}) {
        SCOPED_TRACE(signature.constData());
        offer(u"1.3.1"_qs, ZipOf({{"copy_files.txt", ",x\n"}, {"x", "x"}}), signature);
        MsgDlgTesting::setNextAnswer(mrYes);
        const QString message = updateError();
        EXPECT_TRUE(message.contains(u"امضا"_qs)) << message.toStdString();
        EXPECT_FALSE(m_site.requestedPaths().contains(u"/downloads/cheque_update.zip"_qs));
        // Refused before the download, so no temp folder was made.
        EXPECT_FALSE(QFileInfo::exists(m_program.path(u"temp"_qs)));
        MsgDlgTesting::reset();
    }
}

// A package is checked whole before any of it runs or is written: a refused
// one leaves the database, the backups and the program as they were, so that
// the corrected package then goes through.
TEST_F(OnlineUpdateTest, ARefusedPackageWritesNothingAndTheCorrectedOneThenGoesThrough)
{
    // 1.3.1 is above the installed 1.3.0, so this statement would run if its package passed the
    // checks.
    const QByteArray script = "1.3.1,create table swift_code (code text);\n";
    using Entries = QList<std::pair<QByteArray, QByteArray>>;
    struct Case
    {
        const char *name;
        Entries entries;
        // A part of the message that tells why.
        QString why;
    };
    // Each case is a signed package with one fault, and the message must name it: the file list, a
    // missing file, a target outside the program, the database or its journal, the backup folder,
    // or an SQL statement that is refused or does not parse.
    const Case cases[] = {
        {"no copy_files.txt", {{"sql_script.sql", script}, {"x.fr3", "<report/>"}}, u"copy_files.txt"_qs},
        {"a file not in the package",
         {{"copy_files.txt", "reports,x.fr3\nreports,absent.fr3\n"},
          {"sql_script.sql", script},
          {"x.fr3", "<report/>"}},
         u"absent.fr3"_qs},
        {"a target outside the folder",
         {{"copy_files.txt", "reports,x.fr3\n../..,x.fr3\n"}, {"sql_script.sql", script}, {"x.fr3", "<report/>"}},
         u"../..,x.fr3"_qs},
        {"the database",
         {{"copy_files.txt", "reports,x.fr3\n,cheque.db\n"},
          {"sql_script.sql", script},
          {"x.fr3", "<report/>"},
          {"cheque.db", "not a database"}},
         u"cheque.db"_qs},
        {"the database's journal",
         {{"copy_files.txt", "reports/..,cheque.db-journal\n"}, {"sql_script.sql", script}, {"cheque.db-journal", "x"}},
         u"cheque.db-journal"_qs},
        {"a backup",
         {{"copy_files.txt", "backup,x.fr3\n"}, {"sql_script.sql", script}, {"x.fr3", "<report/>"}},
         u"backup,x.fr3"_qs},
        {"attach",
         {{"copy_files.txt", "reports,x.fr3\n"},
          {"sql_script.sql", script + "1.3.1,attach 'other.db' as other;\n"},
          {"x.fr3", "<report/>"}},
         u"attach"_qs},
        {"detach",
         {{"copy_files.txt", "reports,x.fr3\n"},
          {"sql_script.sql", script + "1.3.1,detach main;\n"},
          {"x.fr3", "<report/>"}},
         u"detach"_qs},
        {"writable_schema",
         {{"copy_files.txt", "reports,x.fr3\n"},
          {"sql_script.sql", script + "1.3.1,PRAGMA main.Writable_Schema = 1;\n"},
          {"x.fr3", "<report/>"}},
         u"writable_schema"_qs},
        {"a statement that does not parse",
         {{"copy_files.txt", "reports,x.fr3\n"},
          {"sql_script.sql", script + "1.3.1,create tabel swift (a);\n"},
          {"x.fr3", "<report/>"}},
         u"tabel"_qs},
    };
    // The database bytes are read once before any case; every refused package must leave the file
    // identical.
    const QByteArray before = [&] {
        QFile database(m_program.path(u"cheque.db"_qs));
        return database.open(QIODevice::ReadOnly) ? database.readAll() : QByteArray();
    }();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray package = ZipOf(c.entries);
        offer(u"1.3.1"_qs, package, SignatureOf(package, m_keys.secretKey));
        MsgDlgTesting::setNextAnswer(mrYes);
        const QString message = updateError();
        EXPECT_TRUE(message.contains(c.why)) << message.toStdString();
        EXPECT_EQ(selectValue(u"select count(*) from sqlite_master where name = 'swift_code'"_qs).toInt(), 0);
        QFile database(m_program.path(u"cheque.db"_qs));
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        EXPECT_TRUE(database.readAll() == before);
        // The refusal comes before the backup is taken, so there is none.
        EXPECT_TRUE(ListBackups(m_program.folder()).isEmpty());
        // Only the downloaded zip stays; nothing from the package was unpacked.
        EXPECT_EQ(tempFiles(), QStringList{u"cheque_update.zip"_qs});
        EXPECT_TRUE(m_started.isEmpty());
        MsgDlgTesting::reset();
    }

    // The same script with a valid file list, so the earlier refusals must have left nothing that
    // blocks it.
    const QByteArray corrected =
        ZipOf({{"copy_files.txt", "reports,x.fr3\n"}, {"sql_script.sql", script}, {"x.fr3", "<report/>"}});
    offer(u"1.3.1"_qs, corrected, SignatureOf(corrected, m_keys.secretKey));
    MsgDlgTesting::setNextAnswer(mrYes);
    EXPECT_EQ(updateError(), QString());
    EXPECT_EQ(selectValue(u"select count(*) from sqlite_master where name = 'swift_code'"_qs).toInt(), 1);
    // The package is unpacked and the recorded script is update.sh in temp.
    EXPECT_EQ(m_started, QStringList{m_program.path(u"temp/update.sh"_qs)});
}

} // namespace

namespace {

TEST(RunHiddenAndCloseTest, StartsTheScriptDetachedAtTheProgramsPriorityAndClosesTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(u"update.sh"_qs);
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Records its arguments, its folder and its priority, as a stand-in
        // for the replacing script.
        file.write("echo \"$1 $(pwd) $(nice)\" > started.tmp && mv started.tmp started.txt\n");
    }
    QWidget window;
    window.show();
    // The window is closed before the script has finished, or even started writing its record.
    RunHiddenAndClose(script, &window);
    EXPECT_FALSE(window.isVisible());

    const QString record = dir.filePath(u"started.txt"_qs);
    // Waits up to 10 s because the script runs detached; it writes to a .tmp file and renames it,
    // so the file only appears whole.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile file(record);
    // The record must hold the program's pid, the script's folder as the working folder and the
    // program's own nice value.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The script idles itself for the replacing only, so that the program it
    // starts again keeps the priority the program had.
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()).trimmed(),
        u"%1 %2 %3"_qs.arg(QCoreApplication::applicationPid()).arg(QDir(dir.path()).canonicalPath()).arg(::nice(0)));
}

// A script that cannot be started is told: the program ends, but the user
// does not take its end for the update.
TEST(RunHiddenAndCloseTest, AScriptThatDoesNotStartIsTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Its folder is gone, so the script cannot be started in it.
    const QString script = dir.filePath(u"gone/update.sh"_qs);
    QWidget window;
    window.show();
    MsgDlgTesting::reset();
    MsgDlgTesting::setNextAnswer(mrOk);
    // The script's folder does not exist, so starting it fails; a box reports this and the window
    // still closes.
    RunHiddenAndClose(script, &window);
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(u"اجرا نشد"_qs)) << shown[0].text.toStdString();
    EXPECT_FALSE(window.isVisible());
    MsgDlgTesting::reset();
}

TEST(RunHiddenAndCloseTest, AWindowThatStaysOpenStopsTheUpdate)
{
    // A window whose close query was answered Cancel.
    class KeepOpen : public QWidget
    {
    protected:
        // Ignoring the close event keeps the window open, as a Cancel answer to its close query
        // would.
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(u"update.sh"_qs);
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("echo started > started.txt\n");
    }
    KeepOpen window;
    window.show();
    MsgDlgTesting::reset();
    MsgDlgTesting::setNextAnswer(mrOk);
    // The window stays open, so the update is refused with a box and the script is never started.
    RunHiddenAndClose(script, &window);
    const auto shown = MsgDlgTesting::takeShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"بروز رساني انجام نشد ، براي بروز رساني پنجره هاي باز را ببنديد و دوباره سعي کنيد"_qs);
    // The refused close leaves the window visible, and the script has written nothing.
    EXPECT_TRUE(window.isVisible());
    // The script is started after the windows have closed, never before.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"started.txt"_qs)));
    MsgDlgTesting::reset();
}

} // namespace

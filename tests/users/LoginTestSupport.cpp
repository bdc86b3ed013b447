/*
 * Gives each login test its own program folder, holding a copy of the delivered database, and its
 * own configuration folder, and points the program at them through environment variables. A child
 * started by runInChild inherits those variables and reuses the same folders instead of making new
 * ones. SetUp sends plain messages, and in the parent also requests to end the process, into lists
 * that the tests read back. TearDown clears those hooks and, in the parent only, the variables.
 * execSql and filesHolding let tests reach the database directly and inspect the raw bytes of
 * every file in both folders.
 */
#include "LoginTestSupport.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "users/EndProcess.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

namespace {

// Only the presence of the variable counts, so any value, even an empty one, marks the process as
// a child.
constexpr char kChildFlag[] = "CHEQUE_LOGIN_CHILD";

} // namespace

bool LoginFixture::inChild()
{
    return qEnvironmentVariableIsSet(kChildFlag);
}

void LoginFixture::SetUp()
{
    // The parent's QTemporaryDir objects own the folders and delete them when the parent finishes,
    // so the child must reuse the paths and must not create or delete folders of its own.
    if (inChild()) {
        // The parent made the folders and passed them on.
        m_programDir = qEnvironmentVariable("CHEQUE_PROGRAM_DIR");
        m_configDir = qEnvironmentVariable("XDG_CONFIG_HOME");
    } else {
        m_programTemp.emplace();
        m_configTemp.emplace();
        ASSERT_TRUE(m_programTemp->isValid());
        ASSERT_TRUE(m_configTemp->isValid());
        m_programDir = m_programTemp->path();
        m_configDir = m_configTemp->path();
        // If the delivered database is missing, the ASSERT stops SetUp here, and the test fails
        // before any environment variable is set.
        const QString delivered = QStringLiteral(CHEQUE_PROGRAM_DIR "/cheque.db");
        ASSERT_TRUE(QFile::copy(delivered, databasePath()))
            << "the delivered database is missing: " << delivered.toStdString();
        // Owner read and write, so the copy can always be written, whatever mode the delivered
        // file had.
        QFile::setPermissions(databasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("CHEQUE_PROGRAM_DIR", m_programDir.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_configDir.toLocal8Bit());
        // Every test starts on the sealed-file backend, so none touches a session keyring unless
        // it builds an automatic store itself.
        qputenv("CHEQUE_CREDENTIAL_BACKEND", "sealed");
    }
    MsgDlgTesting::reset();
    setPlainMessageHandler([this](const QString &message) { m_plainMessages.append(message); });
    // The child leaves the end handler unset, so a request to end really ends the child process,
    // which the real-ending tests look for.
    if (!inChild())
        setEndProcessHandler([this](int code) { m_endRequests.append(code); });
}

void LoginFixture::TearDown()
{
    MsgDlgTesting::reset();
    setPlainMessageHandler({});
    setEndProcessHandler({});
    if (!inChild()) {
        qunsetenv("CHEQUE_PROGRAM_DIR");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("CHEQUE_CREDENTIAL_BACKEND");
    }
}

// Opens a separate connection for each call, so statements run even while the data module has its
// own connection open. Values bind by position starting at 1, so values[0] fills the first
// placeholder.
void LoginFixture::execSql(const QString &sql, const QVariantList &values)
{
    SqlDatabase database;
    database.open(databasePath());
    SqlQuery query(database);
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i + 1, values[i]);
    query.exec();
}

// Starts this same test binary again, filtered to the current suite and test, with the child flag
// added to the inherited environment. Output and errors are merged into one stream.
LoginFixture::ChildResult LoginFixture::runInChild()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFlag), u"1"_qs);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    ChildResult result;
    // After 60 seconds the child is killed, and the defaults of exitCode -1 and CrashExit are
    // returned, so the caller's checks for a normal exit fail.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        result.output = QString::fromUtf8(child.readAll());
        return result;
    }
    result.exitCode = child.exitCode();
    result.exitStatus = child.exitStatus();
    result.output = QString::fromUtf8(child.readAll());
    return result;
}

QStringList LoginFixture::takePlainMessages()
{
    return std::exchange(m_plainMessages, {});
}

QStringList LoginFixture::filesHolding(const QString &text) const
{
    // Three byte forms are searched: UTF-8, raw UTF-16 in host byte order (two bytes per code
    // unit, so "ab" is four bytes), and code page 1256 if the text can be encoded there.
    QList<QByteArray> forms{text.toUtf8(), QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)};
    if (const auto cp1256 = Cp1256::tryEncode(text))
        forms.append(*cp1256);
    QStringList holding;
    for (const QString &folder : {m_programDir, m_configDir}) {
        // Hidden files and subfolders are included, so a dot-file or a file nested in the settings
        // folder cannot escape the search.
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            for (const QByteArray &form : forms) {
                if (bytes.contains(form)) {
                    holding.append(file.fileName());
                    // Stops after the first matching form, so each file is listed at most once.
                    break;
                }
            }
        }
    }
    return holding;
}

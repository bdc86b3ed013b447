// The remembered login: where it is kept, how the password is protected, and
// how values of other forms are read.

#include "LoginTestSupport.h"

#include "users/CredentialStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>

#include <unistd.h>

namespace {

using Backend = CredentialStore::Backend;

// Each test starts with the fixture's empty configuration folder, so no settings or key file
// exists until a test writes one.
class CredentialStoreTest : public LoginFixture
{
protected:
    CredentialStore store{Backend::SealedFile};

    // Reads the raw "pass" entry straight from the INI file, bypassing the store, so a test sees
    // exactly what is kept on disk. A missing entry reads as an empty string.
    QString storedPass() const
    {
        return QSettings(CredentialStore::settingsFilePath(), QSettings::IniFormat).value(u"pass"_qs).toString();
    }
    // Writes both entries unsealed, as an earlier installation would have left them. The QSettings
    // object writes to disk when it is destroyed at the end of the function, so a later read sees
    // the values.
    void writeRaw(const QString &user, const QString &pass) const
    {
        QSettings settings(CredentialStore::settingsFilePath(), QSettings::IniFormat);
        settings.setValue(u"user"_qs, user);
        settings.setValue(u"pass"_qs, pass);
    }
};

TEST_F(CredentialStoreTest, KeepsItsFilesInTheUsersConfigurationFolder)
{
    // Both paths sit under configDir, which the fixture exported as XDG_CONFIG_HOME, so they move
    // with that variable.
    EXPECT_EQ(CredentialStore::settingsFilePath(), configDir() + u"/sepand/cheque.ini"_qs);
    EXPECT_EQ(CredentialStore::keyFilePath(), configDir() + u"/sepand/cheque.key"_qs);
}

TEST_F(CredentialStoreTest, ReadingWhatWasNeverWrittenFindsNothingAndCreatesNothing)
{
    EXPECT_FALSE(store.read().has_value());
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::settingsFilePath()));
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::keyFilePath()));
}

TEST_F(CredentialStoreTest, RemembersTheUserAndThePasswordWithoutKeepingThePasswordReadable)
{
    // The password mixes ASCII and Persian, so all three byte forms that filesHolding searches for
    // are exercised.
    const QString password = u"Sepand-Secret-4711 رمز"_qs;
    store.write(u"admin"_qs, password);

    EXPECT_TRUE(storedPass().startsWith(CredentialStore::sealedPrefix)) << storedPass().toStdString();
    EXPECT_EQ(filesHolding(password), QStringList());
    // Searching for a leading part as well catches a file that holds only a fragment of the
    // password in readable form.
    EXPECT_EQ(filesHolding(u"Sepand-Secret"_qs), QStringList());

    // A second store instance does the reading, so the values must come from the files and not
    // from anything the first store keeps.
    const auto remembered = CredentialStore(Backend::SealedFile).read();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->user, u"admin"_qs);
    EXPECT_EQ(remembered->password, password);
    EXPECT_TRUE(remembered->userRemembered);
    EXPECT_TRUE(remembered->passwordRemembered);
}

TEST_F(CredentialStoreTest, TheKeyFileIsReadableByItsOwnerOnly)
{
    store.write(u"admin"_qs, u"x"_qs);
    const QFileInfo key(CredentialStore::keyFilePath());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // Masking out the owner read and write bits must leave nothing, so the key file may have no
    // execute bit and no group or other bits.
    EXPECT_EQ(
        key.permissions()
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
        QFileDevice::Permissions());
    const QFileInfo settings(CredentialStore::settingsFilePath());
    EXPECT_EQ(settings.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(CredentialStoreTest, EachSealIsNewButTheKeyStaysTheSame)
{
    // The key file is created by the first seal, so it can be read only after this call.
    const QString first = store.protect(u"same"_qs);
    QFile keyFile(CredentialStore::keyFilePath());
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray key = keyFile.readAll();
    keyFile.close();

    const QString second = store.protect(u"same"_qs);
    // Two seals of the same text differ while the key bytes stay equal, so each seal must carry
    // something new of its own, and both still open to the original text.
    EXPECT_NE(first, second);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keyFile.readAll(), key);
    EXPECT_EQ(store.unprotect(first), u"same"_qs);
    EXPECT_EQ(store.unprotect(second), u"same"_qs);
}

TEST_F(CredentialStoreTest, ABoxLeftUntickedStoresEmptyText)
{
    // nullopt means the password box is unticked: the stored pass is empty, and read reports
    // passwordRemembered as false.
    store.write(u"admin"_qs, std::nullopt);
    EXPECT_EQ(storedPass(), QString());
    const auto remembered = store.read();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->user, u"admin"_qs);
    EXPECT_EQ(remembered->password, QString());
    EXPECT_FALSE(remembered->passwordRemembered);

    // An empty user means the user box is unticked as well. read still returns a value here,
    // because the settings file now exists.
    store.write(QString(), std::nullopt);
    EXPECT_FALSE(store.read()->userRemembered);
}

TEST_F(CredentialStoreTest, AnEmptyPasswordCanBeRemembered)
{
    // An empty QString, unlike nullopt, is sealed, so a remembered empty password can be told
    // apart from a password that was not remembered.
    store.write(u"admin"_qs, QString());
    EXPECT_TRUE(storedPass().startsWith(CredentialStore::sealedPrefix));
    const auto remembered = store.read();
    EXPECT_TRUE(remembered->passwordRemembered);
    EXPECT_EQ(remembered->password, QString());
}

TEST_F(CredentialStoreTest, AValueOfAnUnknownFormIsThePlainPassword)
{
    const struct
    {
        QString value;
        const char *why;
    } cases[] = {
        {u"1234"_qs, "readable, from an earlier installation"},
        {u"sealed:v2:abcd"_qs, "a form this program does not know"},
    };
    // unprotect returns any text it does not recognise as its own sealed form unchanged, including
    // a text that only looks like a seal of another form.
    for (const auto &c : cases)
        EXPECT_EQ(store.unprotect(c.value), c.value) << c.why;

    writeRaw(u"admin"_qs, u"1234"_qs);
    const auto remembered = store.read();
    // read takes such a value as the plain password and counts it as remembered.
    EXPECT_EQ(remembered->password, u"1234"_qs);
    EXPECT_TRUE(remembered->passwordRemembered);
}

TEST_F(CredentialStoreTest, ASealedValueThatDoesNotOpenGivesAnEmptyPassword)
{
    const QString sealed = store.protect(u"secret"_qs);
    QString altered = sealed;
    // The index lies 40 characters past the prefix, inside the encoded body. An 'A' becomes 'B'
    // and any other character becomes 'A', so the text stays valid Base64 while the decoded bytes
    // change.
    const qsizetype inTheBox = CredentialStore::sealedPrefix.size() + 40;
    altered[inTheBox] = altered[inTheBox] == u'A' ? u'B' : u'A';

    const struct
    {
        QString value;
        const char *why;
    } cases[] = {
        {CredentialStore::sealedPrefix + u"not base64!"_qs, "not Base64"},
        {CredentialStore::sealedPrefix + u"AAAA"_qs, "too short to be a box"},
        {altered, "a box whose bytes were altered"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(store.unprotect(c.value), QString()) << c.why;

    writeRaw(u"admin"_qs, altered);
    const auto remembered = store.read();
    EXPECT_EQ(remembered->password, QString());
    // A box that does not open gives no notice and keeps passwordRemembered true, unlike an
    // untrusted key, which drops the password.
    EXPECT_TRUE(remembered->passwordRemembered) << "the box stays ticked; the next login stores it again";
    EXPECT_EQ(remembered->notice, QString());
}

TEST_F(CredentialStoreTest, ASealWhoseKeyIsLostOpensToNothing)
{
    const QString sealed = store.protect(u"secret"_qs);
    // Removing the key leaves the settings untouched, so the only thing lost is the key.
    ASSERT_TRUE(QFile::remove(CredentialStore::keyFilePath()));
    EXPECT_EQ(store.unprotect(sealed), QString());
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::keyFilePath())) << "opening must not make a key";

    // A new key is made for the next seal, and the old seal still does not open.
    const QString resealed = store.protect(u"secret"_qs);
    EXPECT_EQ(store.unprotect(resealed), u"secret"_qs);
    EXPECT_EQ(store.unprotect(sealed), QString());
}

// Each case spoils a freshly written key in one way. The store must then open nothing with it,
// drop the sealed password from the file, name the key path in its notice, and put a new private
// key in its place.
TEST_F(CredentialStoreTest, AKeyFileThatMayBeKnownToOthersIsReplacedAndItsPasswordDropped)
{
    const QString keyPath = CredentialStore::keyFilePath();
    const QString elsewhere = configDir() + u"/elsewhere.key"_qs;
    // Keeps owner read and write and adds one extra bit, so each mode case differs from a good key
    // by exactly that bit.
    const auto setMode = [&](QFileDevice::Permissions extra) {
        return QFile::setPermissions(keyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | extra);
    };
    const struct
    {
        const char *why;
        std::function<bool()> spoil;
        // Cases with possible set to false are skipped. Only the one that changes the owner can be
        // false, because it needs an effective uid of 0.
        bool possible = true;
    } cases[] = {
        {"readable by others", [&] { return setMode(QFileDevice::ReadOther); }},
        {"readable by the group", [&] { return setMode(QFileDevice::ReadGroup); }},
        {"writable by the group", [&] { return setMode(QFileDevice::WriteGroup); }},
        {"a link to a private key",
         [&] { return QFile::rename(keyPath, elsewhere) && QFile::link(elsewhere, keyPath); }},
        // Only the superuser can give a file away.
        {"another user's", [&] { return ::chown(QFile::encodeName(keyPath).constData(), 65534, 65534) == 0; },
         ::geteuid() == 0},
    };
    for (const auto &c : cases) {
        if (!c.possible)
            continue;
        // QFile::rename fails if the destination exists, so a target left by an earlier pass is
        // removed first. This also keeps the existence check below specific to this case.
        QFile::remove(elsewhere);
        // Writes again on every pass, so each case seals under the key that is trusted at that
        // moment, which may be the one that replaced the key of the previous case.
        store.write(u"admin"_qs, u"secret"_qs);
        const QString sealed = storedPass();
        QFile original(keyPath);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray oldKey = original.readAll();
        original.close();
        // If the spoiling step fails, ASSERT ends the whole test instead of checking a key that
        // was never spoiled.
        ASSERT_TRUE(c.spoil()) << c.why;

        EXPECT_EQ(store.unprotect(sealed), QString()) << c.why << ": an untrusted key opens nothing";
        // The user survives. Only the password that depended on the untrusted key is dropped.
        const auto remembered = store.read();
        ASSERT_TRUE(remembered.has_value());
        EXPECT_EQ(remembered->user, u"admin"_qs);
        EXPECT_EQ(remembered->password, QString()) << c.why;
        EXPECT_FALSE(remembered->passwordRemembered) << c.why;
        EXPECT_TRUE(remembered->notice.contains(keyPath)) << c.why << ": " << remembered->notice.toStdString();
        EXPECT_EQ(storedPass(), QString()) << c.why << ": the password is dropped from the file";

        // A new private key of this user stands in its place.
        const QFileInfo key(keyPath);
        EXPECT_FALSE(key.isSymLink()) << c.why;
        EXPECT_EQ(key.ownerId(), ::geteuid()) << c.why;
        EXPECT_EQ(key.size(), 32) << c.why;
        EXPECT_EQ(
            key.permissions()
                & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
            QFileDevice::Permissions())
            << c.why;
        QFile renewed(keyPath);
        ASSERT_TRUE(renewed.open(QIODevice::ReadOnly));
        EXPECT_NE(renewed.readAll(), oldKey) << c.why;
        // Only the link case leaves this file. Its bytes must still be the old key, so the store
        // replaced the link itself and did not write through it.
        if (QFileInfo::exists(elsewhere)) {
            QFile target(elsewhere);
            ASSERT_TRUE(target.open(QIODevice::ReadOnly));
            EXPECT_EQ(target.readAll(), oldKey) << "the link's target is left alone";
        }

        // Told once: the next read finds a trusted key.
        EXPECT_EQ(store.read()->notice, QString()) << c.why;
        store.write(u"admin"_qs, u"again"_qs);
        EXPECT_EQ(store.read()->password, u"again"_qs) << c.why;
    }
}

TEST_F(CredentialStoreTest, AnUntrustedKeyIsReplacedWhenSealingToo)
{
    store.protect(u"x"_qs);
    // The key made by the first protect now has ReadOther set, so the next protect must replace
    // the key rather than seal with it.
    ASSERT_TRUE(QFile::setPermissions(CredentialStore::keyFilePath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const QString sealed = store.protect(u"y"_qs);
    EXPECT_EQ(store.unprotect(sealed), u"y"_qs);
    EXPECT_FALSE(QFileInfo(CredentialStore::keyFilePath()).permissions() & QFileDevice::ReadOther);
}

TEST_F(CredentialStoreTest, AKeyringMarkerWithoutAKeyringGivesAnEmptyPassword)
{
    // A sealed-file store cannot ask a keyring, so the marker gives an empty password but keeps
    // the box ticked.
    writeRaw(u"admin"_qs, CredentialStore::keyringMarker);
    const auto sealedOnly = store.read();
    EXPECT_EQ(sealedOnly->password, QString());
    EXPECT_TRUE(sealedOnly->passwordRemembered);

    // The automatic backend with a session bus that does not answer: it gives
    // up at once, and seals what it is asked to protect.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // A socket path that cannot exist, so connecting to the session bus fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/cheque-test-bus");
    const CredentialStore automatic(Backend::Automatic, std::chrono::seconds(2));
    EXPECT_EQ(automatic.read()->password, QString());
    const QString protectedValue = automatic.protect(u"secret"_qs);
    EXPECT_TRUE(protectedValue.startsWith(CredentialStore::sealedPrefix));
    EXPECT_EQ(automatic.unprotect(protectedValue), u"secret"_qs);
    // isNull tells an unset variable apart from one set to an empty value, so each is restored as
    // it was.
    if (bus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(CredentialStoreTest, AKeyringProbeThatNeverAnswersIsGivenUpAfterItsBoundAndAskedOnce)
{
    // The probe hangs until the test ends, as on a session bus that accepts
    // the connection and never answers.
    auto gate = std::make_shared<std::promise<void>>();
    // The shared future is copied into the probe, which blocks on it until gate is set at the end
    // of the test.
    std::shared_future<void> opened = gate->get_future().share();
    // Because protect returns while the probe is still blocked, the probe runs on another thread.
    // The shared_ptrs keep started and calls alive for that thread.
    auto started = std::make_shared<std::promise<void>>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    const CredentialStore automatic(
        Backend::Automatic, std::chrono::seconds(5),
        [opened, started, calls] {
            // fetch_add returns the old count, so only the first call sets the promise. A second
            // set_value on the same promise would throw.
            if (calls->fetch_add(1) == 0)
                started->set_value();
            opened.wait();
            return true;
        },
        std::chrono::milliseconds(5));

    // Once the 5 millisecond bound passes without an answer, protect seals instead of waiting for
    // the probe.
    const QString protectedValue = automatic.protect(u"secret"_qs);
    EXPECT_TRUE(protectedValue.startsWith(CredentialStore::sealedPrefix)) << protectedValue.toStdString();
    EXPECT_EQ(automatic.unprotect(protectedValue), u"secret"_qs);
    // The copy must use the answer the original already has: it opens nothing for the marker and
    // seals what it writes, without calling the probe again.
    const CredentialStore copy = automatic;
    EXPECT_EQ(copy.unprotect(CredentialStore::keyringMarker), QString());
    copy.write(u"admin"_qs, u"other"_qs);
    EXPECT_TRUE(storedPass().startsWith(CredentialStore::sealedPrefix));
    EXPECT_EQ(copy.read()->password, u"other"_qs);

    // Waiting for the first call guarantees the count is at least 1 before it is checked.
    started->get_future().wait();
    EXPECT_EQ(calls->load(), 1) << "the answer is kept, also by copies of the store";
    // Releasing the gate lets the blocked probe return, so its thread can finish.
    gate->set_value();
}

// Writes into the keyring of the session, so it runs only when asked, in a
// session of its own:
//   CHEQUE_TEST_KEYRING=1 dbus-run-session -- sh -c
//     'echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null;
//      tests/users/test_users --gtest_filter=*UsesTheKeyring*'
TEST_F(CredentialStoreTest, UsesTheKeyringWhenOneAnswers)
{
    // Without the variable, the test is skipped so it does not write into a real keyring.
    if (!qEnvironmentVariableIsSet("CHEQUE_TEST_KEYRING"))
        GTEST_SKIP() << "set CHEQUE_TEST_KEYRING=1 in a throwaway session with a keyring";
    const CredentialStore automatic(Backend::Automatic);
    const QString password = u"Keyring-Secret-99"_qs;
    automatic.write(u"admin"_qs, password);
    // With a keyring that answers, the file keeps only the marker, and no key file is made.
    ASSERT_EQ(storedPass(), CredentialStore::keyringMarker);
    EXPECT_EQ(filesHolding(password), QStringList());
    EXPECT_FALSE(QFileInfo::exists(CredentialStore::keyFilePath()));
    EXPECT_EQ(automatic.read()->password, password);

    // Forgetting the password removes it from the keyring as well.
    automatic.write(u"admin"_qs, std::nullopt);
    EXPECT_EQ(storedPass(), QString());
    // The marker is written back by hand, so an empty read proves that the keyring entry itself is
    // gone.
    writeRaw(u"admin"_qs, CredentialStore::keyringMarker);
    EXPECT_EQ(automatic.read()->password, QString());
}

TEST_F(CredentialStoreTest, TheBackendIsChosenByTheEnvironment)
{
    // "sealed" selects the sealed file. Both "auto" and an unset variable select the automatic
    // backend.
    qputenv("CHEQUE_CREDENTIAL_BACKEND", "sealed");
    EXPECT_EQ(CredentialStore::backendFromEnvironment(), Backend::SealedFile);
    qputenv("CHEQUE_CREDENTIAL_BACKEND", "auto");
    EXPECT_EQ(CredentialStore::backendFromEnvironment(), Backend::Automatic);
    qunsetenv("CHEQUE_CREDENTIAL_BACKEND");
    EXPECT_EQ(CredentialStore::backendFromEnvironment(), Backend::Automatic);
}

} // namespace

/*
 * Keeps the remembered login in a per-user INI file and turns the password into a stored form.
 * That form is a keyring marker when the Automatic backend's keyring accepts the password, and
 * otherwise a Base64 text sealed with a per-user key file. Whether a keyring exists is probed once
 * per store on a detached thread, and the answer is cached in state shared by copies of the store.
 * Keyring jobs are awaited in a local event loop with a time-out.
 */
#include "CredentialStore.h"

#include "CredentialError.h"
#include "SealedSecret.h"

#include "platform/notify/BidiText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <sodium.h>

#include <future>
#include <thread>

namespace {

const QString kKeyringService = u"sepand/cheque"_qs;
const QString kKeyringKey = u"pass"_qs;
const QString kUserValue = u"user"_qs;
const QString kPassValue = u"pass"_qs;

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/sepand"_qs;
}

// Runs a keyring job and waits for it, taking no user input meanwhile.
// `onFinished` reads the job's answer while the job still exists. False when
// the job failed or did not finish within the time-out; a job left running
// deletes itself when it finishes.
bool runJob(QKeychain::Job *job, std::chrono::milliseconds timeout,
            const std::function<void(QKeychain::Job *)> &onFinished = {})
{
    // Auto-delete lets a job that outlives the time-out free itself. Using the loop as the
    // connection's context removes the lambda when runJob returns, so a late answer touches no
    // destroyed locals.
    job->setAutoDelete(true);
    QEventLoop loop;
    bool finished = false;
    bool succeeded = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        succeeded = done->error() == QKeychain::NoError;
        if (succeeded && onFinished)
            onFinished(done);
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    // If the job finished inside start(), quit() came before the loop was running, so exec() would
    // wait out the whole time-out; it is skipped in that case.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && succeeded;
}

} // namespace

struct CredentialStore::ProbeAnswer
{
    // The probe's answer once asked; only the store's own thread touches it.
    std::optional<bool> answer;
};

const QString CredentialStore::keyringMarker = u"keyring:v1"_qs;
const QString CredentialStore::sealedPrefix = u"sealed:v1:"_qs;

CredentialStore::Backend CredentialStore::backendFromEnvironment()
{
    // Only "sealed", in any letter case, selects the sealed file. "auto", an unset variable or any
    // other text gives Automatic.
    return qEnvironmentVariable("CHEQUE_CREDENTIAL_BACKEND").compare(u"sealed"_qs, Qt::CaseInsensitive) == 0
        ? Backend::SealedFile
        : Backend::Automatic;
}

CredentialStore::CredentialStore(Backend backend, std::chrono::milliseconds keyringTimeout)
    : CredentialStore(backend, keyringTimeout, sessionBusProbe(defaultProbeBound), defaultProbeBound)
{
}

// Each construction creates one new shared answer, and copies of this store reuse it instead of
// probing again.
CredentialStore::CredentialStore(Backend backend, std::chrono::milliseconds keyringTimeout, KeyringProbe probe,
                                 std::chrono::milliseconds probeBound)
    : m_backend(backend)
    , m_keyringTimeout(keyringTimeout)
    , m_probe(std::move(probe))
    , m_probeBound(probeBound)
    , m_probeAnswer(std::make_shared<ProbeAnswer>())
{
}

QString CredentialStore::settingsFilePath()
{
    return configFolder() + u"/cheque.ini"_qs;
}

QString CredentialStore::keyFilePath()
{
    return configFolder() + u"/cheque.key"_qs;
}

std::optional<CredentialStore::Remembered> CredentialStore::read() const
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    Remembered remembered;
    remembered.user = settings.value(kUserValue).toString();
    QString pass = settings.value(kPassValue).toString();

    const SealedSecret secret(keyFilePath());
    // An untrusted key may have exposed the sealed password, so a sealed value is erased from disk
    // before the key is replaced. A keyring marker or a plain value is kept.
    if (secret.keyState() == SealedSecret::KeyState::Untrusted) {
        remembered.notice = u"به فايل کليد رمز "_qs + Isolated(keyFilePath())
            + u" اعتماد نشد: ديگران هم مي توانستند آن را بخوانند يا از آن کاربر ديگري است."_qs;
        if (pass.startsWith(sealedPrefix)) {
            pass.clear();
            settings.setValue(kPassValue, pass);
            settings.sync();
            remembered.notice += u" رمز عبور به خاطر سپرده شده کنار گذاشته شد؛ آن را دوباره وارد کنيد."_qs;
        }
        try {
            // A failed renewal does not stop reading; its message is added to the notice instead.
            secret.renewKey();
            remembered.notice += u" کليد تازه اي به جاي آن ساخته شد."_qs;
        } catch (const CredentialError &error) {
            remembered.notice += u'\n' + error.message();
        }
    }
    // These flags look at the stored text, not the unprotected result. A keyring marker whose
    // keyring is silent counts as remembered yet yields an empty password, while a sealed value
    // dropped above counts as not remembered.
    remembered.userRemembered = !remembered.user.isEmpty();
    remembered.passwordRemembered = !pass.isEmpty();
    remembered.password = unprotect(pass);
    return remembered;
}

void CredentialStore::write(const QString &user, const std::optional<QString> &password) const
{
    const QString path = settingsFilePath();
    QString previous;
    if (QFileInfo::exists(path))
        previous = QSettings(path, QSettings::IniFormat).value(kPassValue).toString();

    // Protecting first shows whether the new value is the keyring marker again. When no password
    // is given, the stored value is empty.
    const QString pass = password ? protect(*password) : QString();
    // Moving from the keyring to the sealed file, or to nothing, deletes the old entry. Under the
    // SealedFile backend the keyring is never touched.
    if (previous == keyringMarker && pass != keyringMarker && m_backend == Backend::Automatic)
        deleteKeyring();

    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kUserValue, user);
    settings.setValue(kPassValue, pass);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw CredentialError(u"فايل تنظيمات "_qs + Isolated(path) + u" نوشته نمي شود."_qs);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString CredentialStore::protect(const QString &password) const
{
    // The keyring is used when the Automatic backend's keyring accepts the write. Otherwise,
    // including when that write fails or times out, the password is sealed with the key file.
    if (m_backend == Backend::Automatic && writeKeyring(password))
        return keyringMarker;
    QByteArray plain = password.toUtf8();
    const QByteArray sealed = SealedSecret(keyFilePath()).seal(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return sealedPrefix + QString::fromLatin1(sealed.toBase64());
}

QString CredentialStore::unprotect(const QString &value) const
{
    if (value == keyringMarker) {
        // Under Automatic, a silent keyring or a missing entry gives an empty password. Under
        // SealedFile the marker always reads as empty.
        if (m_backend == Backend::Automatic)
            return readKeyring().value_or(QString());
        return QString();
    }
    if (value.startsWith(sealedPrefix)) {
        // Decoding is strict: any invalid Base64 makes the whole value unreadable rather than
        // partly decoded.
        const auto decoded = QByteArray::fromBase64Encoding(value.mid(sealedPrefix.size()).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            if (std::optional<QByteArray> plain = SealedSecret(keyFilePath()).open(*decoded)) {
                const QString password = QString::fromUtf8(*plain);
                sodium_memzero(plain->data(), size_t(plain->size()));
                return password;
            }
        }
        // The sealed text is not the password.
        return QString();
    }
    return value;
}

CredentialStore::KeyringProbe CredentialStore::sessionBusProbe(std::chrono::milliseconds callTimeout)
{
    return [callTimeout] {
        // Without a session bus there is no keyring; looking no further keeps
        // the bus library from trying to start one.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // If there is neither a bus address variable nor a bus socket in the runtime directory,
        // there is no session bus to ask.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            && (runtime.isEmpty() || !QFileInfo::exists(runtime + u"/bus"_qs)))
            return false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        const auto ask = [&](const QString &method, const QVariantList &arguments) {
            QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_qs, u"/org/freedesktop/DBus"_qs,
                                                               u"org.freedesktop.DBus"_qs, method);
            call.setArguments(arguments);
            // Each blocking call is bounded by callTimeout. A missing or error reply becomes an
            // empty QVariant, which converts to false.
            const QDBusMessage reply = bus.call(call, QDBus::Block, int(callTimeout.count()));
            return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
        };
        const QStringList keyrings{u"org.freedesktop.secrets"_qs, u"org.kde.kwalletd6"_qs, u"org.kde.kwalletd5"_qs};
        for (const QString &name : keyrings) {
            if (ask(u"NameHasOwner"_qs, {name}).toBool())
                return true;
        }
        // A keyring that is not running but that the bus can start on request also counts.
        const QStringList activatable = ask(u"ListActivatableNames"_qs, {}).toStringList();
        for (const QString &name : keyrings) {
            if (activatable.contains(name))
                return true;
        }
        return false;
    };
}

bool CredentialStore::keyringAnswers() const
{
    if (m_probeAnswer->answer)
        return *m_probeAnswer->answer;
    bool answers = false;
    if (QCoreApplication::instance() && m_probe) {
        // The probe may hang on a bus that never answers: it runs on a thread
        // of its own, which is left to finish by itself when the bound passes.
        auto promise = std::make_shared<std::promise<bool>>();
        std::future<bool> answer = promise->get_future();
        try {
            // The thread holds its own copies of the probe and the shared promise, so both stay
            // valid after this call returns.
            std::thread([probe = m_probe, promise] {
                bool found = false;
                // An exception from the probe counts as no keyring, and the promise is set either
                // way.
                try {
                    found = probe();
                } catch (...) {
                }
                promise->set_value(found);
            }).detach();
            // A probe still running when the bound passes counts as false. That false stays cached
            // for the store's life, even if the probe later finds a keyring.
            answers = answer.wait_for(m_probeBound) == std::future_status::ready && answer.get();
        } catch (const std::system_error &) {
            answers = false; // no thread for the probe: no keyring
        }
    }
    m_probeAnswer->answer = answers;
    return answers;
}

bool CredentialStore::writeKeyring(const QString &password) const
{
    if (!keyringAnswers())
        return false;
    auto *job = new QKeychain::WritePasswordJob(kKeyringService);
    // With the insecure fallback off, the library stores nothing outside the keyring when it
    // fails, and protect() falls back to sealing.
    job->setInsecureFallback(false);
    job->setKey(kKeyringKey);
    job->setTextData(password);
    return runJob(job, m_keyringTimeout);
}

std::optional<QString> CredentialStore::readKeyring() const
{
    if (!keyringAnswers())
        return std::nullopt;
    auto *job = new QKeychain::ReadPasswordJob(kKeyringService);
    job->setInsecureFallback(false);
    job->setKey(kKeyringKey);
    QString password;
    // The text is copied out inside the finished handler, because the auto-deleting job may no
    // longer exist after runJob returns.
    if (!runJob(job, m_keyringTimeout,
                [&](QKeychain::Job *done) { password = static_cast<QKeychain::ReadPasswordJob *>(done)->textData(); }))
        return std::nullopt;
    return password;
}

void CredentialStore::deleteKeyring() const
{
    if (!keyringAnswers())
        return;
    auto *job = new QKeychain::DeletePasswordJob(kKeyringService);
    job->setInsecureFallback(false);
    job->setKey(kKeyringKey);
    runJob(job, m_keyringTimeout);
}

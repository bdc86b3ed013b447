#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The login remembered for the current desktop user: the text values "user"
// and "pass". They live in the INI file sepand/cheque.ini of the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), which stands for
// the per-user registry key of the desktop the program came from: the file
// existing is the key existing. An empty value means nothing is remembered.
//
// "pass" never holds the password readably. Its forms:
//
//   ""                      nothing remembered
//   "keyring:v1"            the password is in the desktop keyring (Secret
//                           Service, or KWallet) under the service
//                           "sepand/cheque" and the key "pass"
//   "sealed:v1:" + Base64   the password's UTF-8 bytes sealed with libsodium's
//                           secretbox (nonce, then box) under a random key of
//                           this user, kept in sepand/cheque.key beside the
//                           INI file with mode 0600 and made on first use
//   anything else           not protected: a password remembered readably by an
//                           earlier installation, read as it stands
//
// A value of an unknown form is taken as the plain password. A sealed value
// that does not open (its key file lost or replaced, its bytes altered) and a
// keyring marker whose keyring does not answer, or no longer holds the entry,
// give an empty password: neither is the password, and nothing better is
// known; the next login with the box ticked stores it again.
//
// A key file that is not trusted (someone else could read it, it is not the
// user's own: see SealedSecret) may have given the sealed password away:
// reading puts a new key in its place, drops a sealed "pass" from the
// settings file and says so in Remembered::notice.
//
// Backend, chosen by the constructor; by default from the environment variable
// CHEQUE_CREDENTIAL_BACKEND:
//   "sealed"        the sealed file only; the keyring is never touched (tests)
//   "auto" or unset the keyring when one answers on the session bus within the
//                   probe's bound, else the sealed file
//
// Whether a keyring answers is asked once per store (copies share the answer)
// by the keyring probe, which runs on a thread of its own: the caller waits
// for it at most the probe's bound, and a probe that has not answered by then
// counts as no keyring. A session bus that accepts connections but never
// answers thus costs the window that bound once, never the bus library's own
// time-outs of many seconds. The keyring calls themselves are asynchronous;
// they are waited for in a local event loop that takes no user input, for at
// most the keyring time-out. Without a QCoreApplication the keyring is
// skipped.
class CredentialStore
{
public:
    enum class Backend { Automatic, SealedFile };
    static Backend backendFromEnvironment();

    // True when a keyring answers on the session bus. Called on a thread of
    // its own; it may block.
    using KeyringProbe = std::function<bool()>;
    static KeyringProbe sessionBusProbe(std::chrono::milliseconds callTimeout);
    static constexpr std::chrono::milliseconds defaultProbeBound{1000};

    explicit CredentialStore(Backend backend = backendFromEnvironment(),
                             std::chrono::milliseconds keyringTimeout = std::chrono::seconds(5));
    // The same with another keyring probe and bound (tests).
    CredentialStore(Backend backend, std::chrono::milliseconds keyringTimeout, KeyringProbe probe,
                    std::chrono::milliseconds probeBound);

    struct Remembered
    {
        QString user;                    // the "user" value
        QString password;                // "pass" unprotected
        bool userRemembered = false;     // "user" is not empty
        bool passwordRemembered = false; // "pass" is not empty
        // Not empty when the key file was not trusted: what was done about it,
        // to be told to the user once.
        QString notice;
    };
    // What is remembered; nothing when the settings file does not exist.
    // Creates no file, except the new key in place of an untrusted one.
    std::optional<Remembered> read() const;
    // Writes "user" and "pass" (creating the file): the password protected
    // when one is given, else empty text. Throws CredentialError.
    void write(const QString &user, const std::optional<QString> &password) const;

    // The "pass" value for a password, and back (see above).
    QString protect(const QString &password) const;
    QString unprotect(const QString &value) const;

    Backend backend() const { return m_backend; }

    static QString settingsFilePath();
    static QString keyFilePath();

    static const QString keyringMarker;
    static const QString sealedPrefix;

private:
    bool keyringAnswers() const;
    bool writeKeyring(const QString &password) const;
    std::optional<QString> readKeyring() const;
    void deleteKeyring() const;

    struct ProbeAnswer;

    Backend m_backend;
    std::chrono::milliseconds m_keyringTimeout;
    KeyringProbe m_probe;
    std::chrono::milliseconds m_probeBound;
    std::shared_ptr<ProbeAnswer> m_probeAnswer;
};

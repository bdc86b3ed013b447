#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Seals small secrets with libsodium's secretbox (XSalsa20 with Poly1305) under
// a random 32-byte key of the current user. The key lives in a file that only
// that user can read (mode 0600), made on the first seal; opening never makes
// one. A sealed secret is the 24-byte nonce followed by the box.
//
// A key file is trusted only when it is a regular file (not a link) of the
// current user, of 32 bytes, that no one else may read, write or run (no
// group or other permission). Any other key may be known to someone else: it
// opens nothing, and the next seal replaces it with a new key.
class SealedSecret
{
public:
    explicit SealedSecret(QString keyFilePath);

    enum class KeyState { Missing, Trusted, Untrusted };
    KeyState keyState() const;

    // Throws CredentialError when the key file cannot be made.
    QByteArray seal(const QByteArray &plain) const;
    // The plain bytes, or nothing when the key file is missing or untrusted,
    // or the box does not open under it (another key, altered bytes, too
    // short).
    std::optional<QByteArray> open(const QByteArray &sealed) const;
    // Puts a new key in place of the key file, whatever is there (a link is
    // replaced, never followed). Throws CredentialError.
    void renewKey() const;

    QString keyFilePath() const { return m_keyFilePath; }

private:
    QString m_keyFilePath;
};

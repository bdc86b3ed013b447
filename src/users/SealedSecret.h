#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Seals small secrets with libsodium's secretbox (XSalsa20 with Poly1305) under
// a random 32-byte key of the current user. The key lives in a file that only
// that user can read (mode 0600), made on the first seal; opening never makes
// one. A sealed secret is the 24-byte nonce followed by the box.
class SealedSecret
{
public:
    explicit SealedSecret(QString keyFilePath);

    // Throws CredentialError when the key file cannot be made or read.
    QByteArray seal(const QByteArray &plain) const;
    // The plain bytes, or nothing when the key file is missing or not a valid
    // key of this user, or the box does not open under it (another key,
    // altered bytes, too short).
    std::optional<QByteArray> open(const QByteArray &sealed) const;

    QString keyFilePath() const { return m_keyFilePath; }

private:
    QString m_keyFilePath;
};

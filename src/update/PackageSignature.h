#pragma once

#include <QByteArray>
#include <QString>

// Update packages are signed with Ed25519 (libsodium's detached signature of
// the whole package file); the signature is published base64 in the version
// file, and the program holds the public key (UpdatePublicKey).

// Refuses, with UpdateError, a version file's signature that is missing or
// does not read as one, so that an offer that could never verify is refused
// before its package is fetched.
void CheckSignatureReadable(const QByteArray &signatureBase64);

// Checks that signatureBase64 is the signature of the file at packagePath
// under publicKey (base64, or the 32 raw bytes). When it does not verify (a
// missing, unreadable or wrong signature, a key that does not read, a package
// that cannot be read) the package file is deleted and UpdateError says why;
// nothing of it may then be used.
void VerifyPackage(const QString &packagePath, const QByteArray &signatureBase64, const QByteArray &publicKey);

// For publishing an update (cheque-cli): a new key pair, both base64, and the
// base64 signature of a package under a base64 secret key. Failures throw
// UpdateError.
struct UpdateKeyPair
{
    QByteArray publicKey;
    QByteArray secretKey;
};
UpdateKeyPair NewUpdateKeyPair();
QByteArray SignPackage(const QString &packagePath, const QByteArray &secretKeyBase64);

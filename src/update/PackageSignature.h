#pragma once

#include <QByteArray>
#include <QString>

// Update packages are signed with Ed25519 (libsodium's detached signature of
// the whole package file); the signature is published base64 in the version
// file, and the program holds the public key.

// The public key updates are checked against, base64: the setting
// update/public_key of the program's settings file (cheque.ini), or, when that
// is empty, the key built into the program (the build setting
// CHEQUE_UPDATE_PUBLIC_KEY).
QByteArray UpdatePublicKey();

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

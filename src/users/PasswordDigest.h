#pragma once

#include <QString>

// The digest stored in users.pass: the original Tiger hash (192 bits, the
// variant that pads with the byte 01) of the password's code page 1256 bytes,
// unsalted, written as 48 upper-case hexadecimal digits in the order the
// algorithm outputs its bytes. Throws EncodingError for a password holding a
// character the code page cannot hold.
QString PasswordDigest(const QString &password);

// How a password is kept since the program stores it strongly: Argon2id
// (libsodium's crypto_pwhash_str at its interactive limits) of the same code
// page 1256 bytes, with a random salt of its own, the whole encoded text
// (algorithm, limits, salt and hash) in users.pass_hash. users.pass then
// holds kReplacedDigest, which no Tiger digest equals, so the weak digest of
// that password is kept nowhere. Throws EncodingError as PasswordDigest does.
QString PasswordHash(const QString &password);
// Whether `password` is the one `hash` (PasswordHash's text) was made of;
// false for a text that is no such hash.
bool PasswordHashMatches(const QString &hash, const QString &password);
inline const QString kReplacedDigest = QString(48, u'-');

#pragma once

#include <QString>

// The digest stored in users.pass: the original Tiger hash (192 bits, the
// variant that pads with the byte 01) of the password's code page 1256 bytes,
// unsalted, written as 48 upper-case hexadecimal digits in the order the
// algorithm outputs its bytes. Throws EncodingError for a password holding a
// character the code page cannot hold.
QString PasswordDigest(const QString &password);

#pragma once

#include <QByteArray>
#include <QString>

// The largest version file read; a larger one is no version file.
inline constexpr qint64 kMaxVersionFileSize = 64 * 1024;

// What the web site's version file offers: the newest version, the package's
// file name under downloads/, and the base64 Ed25519 signature of the package.
struct UpdateOffer
{
    QString version;
    QString file;
    QByteArray signature;
};

// Reads the version file saved by the update (an INI text, UTF-8 or plain
// ASCII): the keys "software_version", "software_file" and
// "software_signature" of the section "update". Section and key names are
// matched without regard to case, values are trimmed and lose one pair of
// surrounding double quotes, the first occurrence of a key counts, and ';' or
// '#' starts a comment line. A missing key, a missing or unreadable file, a
// file larger than 64 KiB or a text that is no INI at all read as empty texts.
//
// A package name that is not a plain file name (a '/' or '\', "..", a leading
// dot, a control character) would put the download outside the temp folder:
// it throws UpdateError.
UpdateOffer ReadVersionFile(const QString &iniPath);

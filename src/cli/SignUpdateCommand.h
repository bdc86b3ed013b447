#pragma once

#include <QString>
#include <QStringList>

// cheque-cli update-keys --secret-key FILE: makes a new Ed25519 key pair for
// signing update packages, writes the secret key (base64) to FILE, which must
// not exist yet, with mode 0600, and prints the public key (base64) for the
// setting update/public_key or the build's CHEQUE_UPDATE_PUBLIC_KEY.
int runUpdateKeys(const QStringList &args);

// cheque-cli sign-update --secret-key FILE PACKAGE: prints the base64
// signature of PACKAGE for the version file's software_signature.
int runSignUpdate(const QStringList &args);

// The lines of --help that describe both commands.
QString signUpdateUsage();

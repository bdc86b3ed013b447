#pragma once

#include <QByteArray>
#include <QtGlobal>

// The update's settings, in the section [update] of the program's settings
// file (cheque.ini):
//
//   [update]
//   public_key=BASE64       the Ed25519 key packages are checked against
//   max_package_mb=200      the largest package the update downloads
//
// A missing or unreadable value takes the default.

// The public key updates are checked against, base64: public_key, or, when
// that is empty, the key built into the program (the build setting
// CHEQUE_UPDATE_PUBLIC_KEY).
QByteArray UpdatePublicKey();

inline constexpr int kDefaultMaxPackageMb = 200;

// max_package_mb (a whole number above 0), in megabytes.
int MaxPackageMb();
// The same in bytes.
qint64 MaxPackageBytes();

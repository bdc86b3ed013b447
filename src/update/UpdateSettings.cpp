/*
 * Reads the update's overrides from the user's INI settings and falls back to built-in defaults
 * whenever a value is absent, blank or not usable.
 */
#include "UpdateSettings.h"

#include <QSettings>
#include <QString>

namespace {

QString setting(const QString &key)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    return settings.value(u"update/"_qs + key).toString().trimmed();
}

} // namespace

QByteArray UpdatePublicKey()
{
    const QByteArray configured = setting(u"public_key"_qs).toLatin1();
    return configured.isEmpty() ? QByteArray(CHEQUE_UPDATE_PUBLIC_KEY) : configured;
}

int MaxPackageMb()
{
    bool ok = false;
    const int megabytes = setting(u"max_package_mb"_qs).toInt(&ok);
    // A non-number, zero or a negative value all give the default. For example, "abc", "0" and
    // "-5" each give 200.
    return ok && megabytes > 0 ? megabytes : kDefaultMaxPackageMb;
}

qint64 MaxPackageBytes()
{
    return qint64(MaxPackageMb()) * 1024 * 1024;
}

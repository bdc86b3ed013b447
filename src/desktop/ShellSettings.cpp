/*
 * Reads the program's INI settings afresh on each call, trimmed, with an empty or missing value
 * standing for not set.
 */
#include "ShellSettings.h"

#include <QSettings>

namespace {

QString setting(const QString &key)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    return settings.value(key).toString().trimmed();
}

} // namespace

namespace ShellSettings {

QUrl SiteBaseUrl()
{
    const QString value = setting(u"site/base_url"_qs);
    // A blank base_url falls back to the placeholder address.
    return QUrl(value.isEmpty() ? QString::fromLatin1(DefaultSiteBaseUrl) : value);
}

QString CalculatorProgram()
{
    return setting(u"calculator/program"_qs);
}

} // namespace ShellSettings

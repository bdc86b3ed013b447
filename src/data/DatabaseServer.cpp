/*
 * Decides which server connection string the program uses. A value given on the command line is
 * held in a function-local static and overrides the user's settings file. CheckedDatabaseServer is
 * the form used before connecting, and it refuses a string that carries a password.
 */
#include "DatabaseServer.h"

#include "platform/db/SqlDatabase.h"
#include "platform/notify/UserError.h"

#include <QSettings>

namespace {

QString &commandLineServer()
{
    // This stays empty until SetDatabaseServer is called; an empty value falls through to the
    // settings.
    static QString server;
    return server;
}

} // namespace

QString DatabaseServer()
{
    if (!commandLineServer().isEmpty())
        return commandLineServer();
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    // The settings are read again on each call, and the value is trimmed, so a blank entry means
    // the local file.
    return settings.value(u"database/server"_qs).toString().trimmed();
}

void SetDatabaseServer(const QString &connection)
{
    commandLineServer() = connection.trimmed();
}

QString CheckedDatabaseServer()
{
    const QString connection = DatabaseServer();
    if (SqlDatabase::ConnectionHasPassword(connection))
        throw UserError(
            u"نشاني سرور پايگاه داده رمز عبور دارد، که در تنظيمات و خط فرمان پذيرفته نيست: "
            u"رمز را در فايل ‎~/.pgpass‎ کاربر بگذاريد و آن را از نشاني برداريد."_qs);
    return connection;
}

#include "Login.h"

#include "PasswordDigest.h"

#include "data/Parameters.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlQuery.h"

#include <QStringList>

bool CheckLogin(SqlDatabase &database, const QString &user, const QString &password)
{
    // The digest first: a password the code page cannot hold fails before
    // anything is read.
    const QString digest = PasswordDigest(password);
    SqlQuery query(database);
    query.prepare(u"select userid, pass from users where userid = :userid collate binary"_qs);
    query.bindValue(u":userid"_qs, user);
    bool accepted = false;
    while (!accepted && query.next())
        accepted = query.value(0).toString() == user && query.value(1).toString() == digest;
    return accepted;
}

std::optional<qint64> RunNumber(const QString &runNumText)
{
    if (runNumText.isEmpty() || runNumText.size() > kRunNumberDigits)
        return std::nullopt;
    for (const QChar c : runNumText) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return runNumText.toLongLong();
}

QString FirstRunNotice(SqlDatabase &database)
{
    return QStringList{
        u"نام کاربر : admin"_qs,
        u"رمز ورود : "_qs + ReadParameter(database, u"admin_init_pass"_qs),
        QString(),
        u"نام کاربر و رمز ورود را بخاطر بسپاريد ، بار ديگر نمايش داده نخواهد شد"_qs,
    }
        .join(u'\n');
}

bool InitialPasswordStillValid(SqlDatabase &database)
{
    const QString initial = ReadParameter(database, u"admin_init_pass"_qs);
    return !initial.isEmpty() && CheckLogin(database, u"admin"_qs, initial);
}

bool IsDatabaseBusy(const std::exception &error)
{
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    return database && database->isBusy();
}

QString WrongLoginMessage()
{
    return u"نام کاربر يا رمز عبور صحيح نيست"_qs;
}

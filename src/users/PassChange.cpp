#include "PassChange.h"

#include "PasswordDigest.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/SqlQuery.h"

namespace {

// The digest of a typed old password; a character the code page cannot hold
// can be in no stored password, so such a password is simply wrong.
QString oldPasswordDigest(const QString &password)
{
    try {
        return PasswordDigest(password);
    } catch (const EncodingError &) {
        return {};
    }
}

} // namespace

PasswordChangeCheck ChangePassword(SqlDatabase &database, const QString &user, const QString &oldPassword,
                                   const QString &newPassword, const QString &repeatedPassword)
{
    SqlQuery query(database);
    query.prepare(u"select pass from users where userid = :userid"_qs);
    query.bindValue(u":userid"_qs, user);
    const QString stored = query.next() ? query.value(0).toString() : QString();
    query.close();

    const QString oldDigest = oldPasswordDigest(oldPassword);
    if (stored.isEmpty() || oldDigest != stored)
        return PasswordChangeCheck::WrongOldPassword;
    if (newPassword.trimmed().isEmpty())
        return PasswordChangeCheck::EmptyNewPassword;
    if (newPassword != repeatedPassword)
        return PasswordChangeCheck::NewPasswordsDiffer;

    const QString newDigest = PasswordDigest(newPassword);
    query.prepare(u"update users set pass = :pass where userid = :userid"_qs);
    query.bindValue(u":pass"_qs, newDigest);
    query.bindValue(u":userid"_qs, user);
    query.exec();
    return PasswordChangeCheck::Changed;
}

QString PassChangeMessage(PasswordChangeCheck check)
{
    switch (check) {
    case PasswordChangeCheck::Changed:
        return u"رمز ورود تغيير يافت"_qs;
    case PasswordChangeCheck::WrongOldPassword:
        return u"رمز ورود صحيح نيست"_qs;
    case PasswordChangeCheck::EmptyNewPassword:
        return u"رمز ورود نبايد خالي باشد"_qs;
    case PasswordChangeCheck::NewPasswordsDiffer:
        return u"رمز عبور جديد و تكرار آن برابر نيست"_qs;
    }
    return {};
}

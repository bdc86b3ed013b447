/*
 * Checks and applies a user's change of his own password, and maps each outcome to its message.
 * The checks run in the order of PasswordChangeCheck and return at the first failure, so
 * StorePassword runs only once all of them pass.
 */
#include "PassChange.h"

#include "Login.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/SqlQuery.h"

namespace {

// Whether `password` is the user's; a character the code page cannot hold
// can be in no stored password, so such a password is simply wrong.
bool oldPasswordMatches(SqlDatabase &database, const QString &user, const QString &password)
{
    try {
        return PasswordMatches(database, user, password);
    } catch (const EncodingError &) {
        return false;
    }
}

} // namespace

PasswordChangeCheck ChangePassword(SqlDatabase &database, const QString &user, const QString &oldPassword,
                                   const QString &newPassword, const QString &repeatedPassword)
{
    if (!oldPasswordMatches(database, user, oldPassword))
        return PasswordChangeCheck::WrongOldPassword;
    // Trimming is used only for this emptiness test; the untrimmed newPassword is what gets
    // stored.
    if (newPassword.trimmed().isEmpty())
        return PasswordChangeCheck::EmptyNewPassword;
    if (newPassword != repeatedPassword)
        return PasswordChangeCheck::NewPasswordsDiffer;

    StorePassword(database, user, newPassword);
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
    // Reached only for a value outside the enumerators, and gives an empty message.
    return {};
}

#pragma once

#include <QString>

class SqlDatabase;

// The outcome of a password change, in the order the checks run.
enum class PasswordChangeCheck {
    Changed,
    WrongOldPassword,   // the old password's digest is not the stored one
    EmptyNewPassword,   // the new password is empty once trimmed of spaces
    NewPasswordsDiffer, // the repetition is not exactly the new password
};

// Changes the password of `user` in the table users: checks the old password
// against the stored one (PasswordMatches), refuses a new password of spaces
// only and one whose repetition differs, and stores the new password as typed
// (spaces included) with StorePassword. Nothing is written unless the result is Changed.
// Throws EncodingError when the new password holds a character the code page
// cannot hold, and DatabaseError.
PasswordChangeCheck ChangePassword(SqlDatabase &database, const QString &user, const QString &oldPassword,
                                   const QString &newPassword, const QString &repeatedPassword);

// The Persian message shown for an outcome.
QString PassChangeMessage(PasswordChangeCheck check);

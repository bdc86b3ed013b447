#pragma once

#include <QString>

#include <exception>
#include <optional>

class SqlDatabase;

// The work of the login window that needs no window.

// True when the users row whose userid equals `user` exactly (case counts,
// nothing trimmed; the name is a bound value) keeps `password`: in pass_hash
// (PasswordHash) or, for a password stored before, as its PasswordDigest in
// pass. Such an older password is stored anew as PasswordHash at its first
// good login. Throws DatabaseError and EncodingError (a name or password with
// a character the database's code page cannot hold).
bool CheckLogin(SqlDatabase &database, const QString &user, const QString &password);
// Whether the database keeps passwords strongly (its users have pass_hash):
// the login runs before the schema steps, so a database of an older step may
// not have it yet, and its passwords stay as they are until the next login.
bool HasStrongPasswords(SqlDatabase &database);
// The same check, writing nothing.
bool PasswordMatches(SqlDatabase &database, const QString &user, const QString &password);
// Stores `password` for `user` as PasswordHash.
void StorePassword(SqlDatabase &database, const QString &user, const QString &password);

// "run_num" as a count: the number of program starts so far, or nothing when
// the text is not a sane count: digits only (no sign), at most
// kRunNumberDigits of them (the row missing gives empty text, which is not
// one either). Counted in 64 bits, so no count the program can reach wraps.
std::optional<qint64> RunNumber(const QString &runNumText);
inline constexpr int kRunNumberDigits = 15;

// While the program has started this few times or fewer, the login tells the
// default account.
inline constexpr int kLastRunWithNotice = 2;

// The first-run notice: the user admin and its initial password, which is the
// parameter "admin_init_pass" delivered with the database.
QString FirstRunNotice(SqlDatabase &database);

// Whether admin still logs in with the delivered initial password. Once it
// has been changed the first-run notice is not shown: it would tell a
// password that no longer works.
bool InitialPasswordStillValid(SqlDatabase &database);

// True when `error` says that another program holds the database (the
// engine's "busy" or "locked"), a state that passes, so opening it again later
// may succeed; false for any other failure, such as a missing file.
bool IsDatabaseBusy(const std::exception &error);

// The message of a wrong user name or password.
QString WrongLoginMessage();

/*
 * Checks logins and stores passwords in the users table, choosing between the strong pass_hash
 * column and the older digest in pass according to whether that column exists. matchStored is the
 * shared lookup: CheckLogin rewrites an older-digest password as PasswordHash after a good login,
 * while PasswordMatches only reads. The other helpers validate the run counter, build the
 * first-run notice from the admin_init_pass parameter and sort out busy database errors.
 */
#include "Login.h"

#include "PasswordDigest.h"

#include "data/Parameters.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <QStringList>

namespace {

// Whether the users row of `user` keeps `password`, and whether it keeps it
// as the older digest.
struct StoredMatch
{
    bool accepted = false;
    bool olderDigest = false;
};

StoredMatch matchStored(SqlDatabase &database, const QString &user, const QString &password)
{
    // The digest first: a password the code page cannot hold fails before
    // anything is read.
    const QString digest = PasswordDigest(password);
    SqlQuery query(database);
    // The login comes before the schema steps run: a database not yet given
    // pass_hash keeps every password as its digest.
    const QString hashColumn = HasStrongPasswords(database) ? u"pass_hash"_qs : u"null"_qs;
    query.prepare(u"select userid, pass, "_qs + hashColumn + u" from users where userid = :userid collate binary"_qs);
    query.bindValue(u":userid"_qs, user);
    while (query.next()) {
        // A row counts only when its userid equals the name character for character, case
        // included.
        if (query.value(0).toString() != user)
            continue;
        // A non-null hash decides the row on its own, and olderDigest is false, so CheckLogin
        // never rewrites such a row.
        if (!query.value(2).isNull())
            return {PasswordHashMatches(query.value(2).toString(), password), false};
        if (query.value(1).toString() == digest)
            return {true, true};
    }
    return {};
}

} // namespace

bool CheckLogin(SqlDatabase &database, const QString &user, const QString &password)
{
    const StoredMatch match = matchStored(database, user, password);
    // Only an older-digest match is rewritten, and only when pass_hash exists to receive the hash.
    // A database without the column keeps the digest until a later login.
    if (match.accepted && match.olderDigest && HasStrongPasswords(database))
        StorePassword(database, user, password);
    return match.accepted;
}

bool HasStrongPasswords(SqlDatabase &database)
{
    return database.columnType(u"users"_qs, u"pass_hash"_qs).has_value();
}

bool PasswordMatches(SqlDatabase &database, const QString &user, const QString &password)
{
    return matchStored(database, user, password).accepted;
}

void StorePassword(SqlDatabase &database, const QString &user, const QString &password)
{
    SqlQuery query(database);
    query.prepare(u"update users set pass = :pass, pass_hash = :hash where userid = :userid collate binary"_qs);
    query.bindValue(u":pass"_qs, kReplacedDigest);
    query.bindValue(u":hash"_qs, PasswordHash(password));
    query.bindValue(u":userid"_qs, user);
    query.exec();
}

std::optional<qint64> RunNumber(const QString &runNumText)
{
    // For example, "007" gives 7, while "", "-3", "12a" or sixteen digits give nothing. The
    // 15-digit limit keeps toLongLong well inside qint64.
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
    // An empty parameter makes the result false without any lookup in users.
    return !initial.isEmpty() && PasswordMatches(database, u"admin"_qs, initial);
}

bool IsDatabaseBusy(const std::exception &error)
{
    // Any exception that is not a DatabaseError gives false.
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    return database && database->isBusy();
}

QString WrongLoginMessage()
{
    return u"نام کاربر يا رمز عبور صحيح نيست"_qs;
}

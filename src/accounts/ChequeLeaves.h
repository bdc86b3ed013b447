#pragma once

#include "platform/notify/UserError.h"

#include <QString>

#include <optional>

class SqlDatabase;

// The leaves of the cheque books received for the accounts (leaf_book): the
// serial numbers first_no to last_no under the book's prefix. A leaf is used
// when an issued cheque (cheque_book) names its book and number, spoiled or
// voided when leaf_mark says so, and blank otherwise.

class LeafError : public UserError
{
public:
    using UserError::UserError;
};

struct LeafCounts
{
    qint64 used = 0;
    qint64 spoiled = 0;
    qint64 voided = 0;
    qint64 blank = 0;
};

// The leaf offered for the next cheque of an account.
struct LeafOffer
{
    qint64 bookId = 0;
    QString prefix;
    qint64 number = 0;
};

// The smallest blank leaf of the book, or nothing when every leaf is used,
// spoiled or voided. Throws LeafError when there is no such book.
std::optional<qint64> NextBlankLeaf(SqlDatabase &database, qint64 bookId);

// The next blank leaf of the account's open book: its oldest book (by the date
// received, then by its number) that still has a blank leaf. Throws LeafError
// when the account has no book, or when all its books are finished.
LeafOffer OfferNextLeaf(SqlDatabase &database, qint64 account);

// The leaf that a cheque of the account with this prefix and serial number
// takes: the account's book with that prefix whose range holds the number.
// Nothing when the number is not a whole number or no book of the account
// holds it. A leaf marked spoiled or voided, or one that another cheque than
// `chequeId` takes, is refused with LeafError.
std::optional<LeafOffer> LeafOfCheque(SqlDatabase &database, qint64 account, const QString &prefix,
                                      const QString &number, const QString &chequeId);

// A leaf whose cheque was voided counts as voided, not as used.
LeafCounts CountLeaves(SqlDatabase &database, qint64 bookId);

enum class LeafMark { Spoiled, Voided };

// Marks a blank leaf of the book spoiled or voided, with its reason, the date
// (yyyymmdd) and the user. A leaf outside the book, one an issued cheque
// uses or one already marked is refused with LeafError.
void MarkLeaf(SqlDatabase &database, qint64 bookId, qint64 number, LeafMark mark, const QString &reason,
              const QString &date, const QString &user);

#pragma once

#include <QList>
#include <QString>

#include <optional>

class SqlDatabase;

// The accounts as the windows offer them for choosing: "description - number
// - bank", the number held left to right so that the groups of a number
// such as 0101-555 keep their order on a right-to-left line.

struct AccountName
{
    qint64 account = 0; // bank_acc
    QString text;
};

QList<AccountName> ReadAccountNames(SqlDatabase &database);

// The bank code of the account; nothing when the account or its bank is not
// there.
std::optional<qint64> AccountBank(SqlDatabase &database, qint64 account);

// `number` held left to right inside right-to-left text.
QString LeftToRightNumber(const QString &number);

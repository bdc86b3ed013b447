#pragma once

#include "platform/notify/UserError.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Document numbers made from a rule of the tran_setup table, without the
// database: the recipe's prefix and sequence width, the statement that finds
// the greatest stored number under a prefix, and the next number from what
// that statement returned. NextDocumentNumber (NextNumber.h) joins them to
// the connection.

// A numbering rule that cannot be followed; the caller abandons its save.
class NumberingError : public UserError
{
public:
    using UserError::UserError;
};

// The columns of a tran_setup row that numbering reads, as text.
struct NumberingRule
{
    QString keyStr;
    QString tranField;
    QString tranTable;
};

// Fails with the message of the first of key_str, tran_field and tran_table
// that is empty.
void CheckNumberingRule(const QString &documentKind, const NumberingRule &rule);

// The message when tran_setup holds no row for `documentKind`.
QString MissingRuleMessage(const QString &documentKind);

// What a recipe reads besides the record.
struct RecipeArguments
{
    QString accountingPeriod;
    QString siteCode;
    QString today; // Solar Hijri yyyymmdd; the token year takes its first four characters
};

struct RecipeResult
{
    QString prefix; // as assembled, before upper-casing
    int width = 0;  // 0: no zeros are added
};

// Walks the recipe: tokens separated by ';' with no spaces around them,
// keywords in any letter case, tested in this order:
//   'text'                    the text between the first and last character
//   acc_period, year, site_code
//   seqNN                     sequence width: the two characters after seq, trimmed
//   substr(source,from,count), right(source,n), left(source,n)
//                             source: acc_period, year, site_code or a field
//                             (its text untrimmed); from is 1-based
//   if(name=value,then,else)  name site_code is the argument, any other a
//                             field; compared exactly
//   anything else             the field of that name, trimmed
// Arguments are separated by commas and not trimmed; the last one runs to the
// character before the end of the token. Throws NumberingError for an empty
// token, a field the record does not have, a width token without digits, a
// function token that is not written keyword(arguments) with enough
// arguments, and a position or count that is not a whole number.
RecipeResult EvaluateRecipe(const QString &recipe, const RecipeArguments &arguments, const QVariantMap &record);

// The value of a record field as the recipe uses it (untrimmed); whole
// numbers held as reals are written without a fraction. Fields are found by
// name, exactly or else without regard to letter case.
std::optional<QString> RecordFieldText(const QVariantMap &record, const QString &name);

// Table and column names come only from a tran_setup row; they must be plain
// identifiers (a letter or '_', then letters, digits and '_').
bool IsPlainIdentifier(const QString &name);
// Whether a column of this declared type holds text (SQLite's affinity rules).
bool HasTextAffinity(const QString &declaredType);

// The lines of the statement that finds, for every length of value in
// `field` of `table`, the greatest value (as max_id) that continues the
// prefix with a digit: the rows from :low (prefix + "0") up to, not
// including, :high (prefix + ":"). Each length is found and searched through
// an index on (length(field), field), so the cost does not grow with the
// number of rows. Both names must be plain identifiers.
QStringList GreatestNumberStatement(const QString &table, const QString &field);
QString GreatestNumberLow(const QString &prefix);
QString GreatestNumberHigh(const QString &prefix);

// The next sequence number from the values the statement returned (null
// values are lengths without a row under the prefix): the greatest of them as
// a number, plus 1, or 1 when there is none. Every value must be the prefix
// (prefixLength characters) followed by digits only; otherwise, or when the
// next number would pass 18 digits, NumberingError names the stored value.
qint64 NextSequenceNumber(const QStringList &greatest, qsizetype prefixLength, const QString &table,
                          const QString &field);

// The prefix followed by the sequence number in decimal, padded on its left
// with zeros to `width` (a longer number stays whole), in upper case.
QString FormatDocumentNumber(const QString &prefix, qint64 sequence, int width);

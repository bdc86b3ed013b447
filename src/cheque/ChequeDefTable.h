#pragma once

#include "ChequeDef.h"

#include <optional>

class SqlDatabase;

// Reading and writing cheque_def rows of `database`, always with bound
// values. Database failures throw DatabaseError, text that code page 1256
// cannot hold EncodingError.
class ChequeDefTable
{
public:
    // The row with this id; nullopt when there is none.
    static std::optional<ChequeDef> ReadById(SqlDatabase &database, int id);

    // The layout a cheque of this bank prints with: its row whose active is 1.
    static std::optional<ChequeDef> ReadActiveForBank(SqlDatabase &database, int bankCode);

    // The id of a new row: the largest id + 1, or 1 in an empty table.
    static int NextId(SqlDatabase &database);

    // Writes a new row with every column.
    static void Insert(SqlDatabase &database, const ChequeDef &row);

    // Each window writes only the columns it edits, so that a copy one window
    // holds never overwrites what another window saved meanwhile. id,
    // bank_code, active and toman are never written after creation.

    // The cheque-definition window's write of a row it shows again: descr,
    // width, height and image_file. The row is stamped with `user` and
    // `today` (yyyymmdd) as chg_user and chg_date, in the database and in `row`.
    static void UpdateDefinition(SqlDatabase &database, ChequeDef &row, const QString &user, const QString &today);

    // The designer's save: descr, width, height, image_file, paper_type and
    // paper_orientation; every item's box, fill and font text; the date
    // options, the three visibility flags and the four end texts. chg_user
    // and chg_date stay as they are.
    static void UpdateLayout(SqlDatabase &database, const ChequeDef &row);

    // The designer's write of one item's end text as it is typed; only that
    // column changes. The items with an end text are Payee, AmountWords, AmountDigits
    // and PerforationAmount; any other throws std::invalid_argument.
    static void UpdateEndText(SqlDatabase &database, int id, ChequeItemKind kind, const QString &text);
};

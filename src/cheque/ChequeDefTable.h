#pragma once

#include "ChequeDef.h"

#include <optional>

// Reading and writing cheque_def rows through the data module (DM), always
// with bound values. Database failures throw DatabaseError, text that code
// page 1256 cannot hold EncodingError.
class ChequeDefTable
{
public:
    // The row with this id, read through ScratchQuery2 as the composer reads
    // it; nullopt when there is none.
    static std::optional<ChequeDef> ReadById(int id);

    // The layout a cheque of this bank prints with: its row whose active is 1.
    static std::optional<ChequeDef> ReadActiveForBank(int bankCode);

    // The id of a new row: the largest id + 1, or 1 in an empty table.
    static int NextId();

    // Writes a new row with every column.
    static void Insert(const ChequeDef &row);

    // Each window writes only the columns it edits, so that a copy one window
    // holds never overwrites what another window saved meanwhile. id,
    // bank_code, active and toman are never written after creation.

    // The cheque-definition window's write of a row it shows again: descr,
    // width, height and image_file. The row is stamped with the current user
    // and today's date as chg_user and chg_date, in the database and in `row`.
    static void UpdateDefinition(ChequeDef &row);

    // The designer's save: descr, width, height, image_file, paper_type and
    // paper_orientation; every item's box, fill and font text; the date
    // options, the three visibility flags and the four end texts. chg_user
    // and chg_date stay as they are.
    static void UpdateLayout(const ChequeDef &row);

    // The designer's write of one item's end text as it is typed; only that
    // column changes. The items with an end text are Vajh, Mablag, Mablag2
    // and Perfraj; any other throws std::invalid_argument.
    static void UpdateEndText(int id, ChequeItemKind kind, const QString &text);
};

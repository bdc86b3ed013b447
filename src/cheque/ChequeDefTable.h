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

    // Writes every column of an existing row but those never changed after
    // creation: id, bank_code, active and toman.
    static void Update(const ChequeDef &row);
};

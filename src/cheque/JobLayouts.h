#pragma once

#include "ChequeDef.h"

#include <optional>
#include <unordered_map>

class SqlDatabase;

// The layouts one print job uses, each row read once however many of the
// job's cheques print with it: a batch of a thousand cheques on one bank
// reads its layout once, not a thousand times. A row is as it stood when the
// job first asked for it.
class JobLayouts
{
public:
    explicit JobLayouts(SqlDatabase &database)
        : m_database(database)
    {
    }

    // The layout with this id; null when there is none.
    const ChequeDef *ById(int id);
    // The layout a cheque of this bank prints with; null when it has none.
    const ChequeDef *ActiveForBank(int bankCode);

private:
    SqlDatabase &m_database;
    // Node maps: a row handed out stays where it is as others are added.
    std::unordered_map<int, std::optional<ChequeDef>> m_byId;
    std::unordered_map<int, std::optional<ChequeDef>> m_byBank;
};

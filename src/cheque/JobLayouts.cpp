/*
 * Caches one job's layout lookups: each id or bank code is read from ChequeDefTable on first
 * request, misses included, and later requests get the stored row or null.
 */
#include "JobLayouts.h"

#include "ChequeDefTable.h"

const ChequeDef *JobLayouts::ById(int id)
{
    auto found = m_byId.find(id);
    if (found == m_byId.end())
        found = m_byId.emplace(id, ChequeDefTable::ReadById(m_database, id)).first;
    return found->second ? &*found->second : nullptr;
}

const ChequeDef *JobLayouts::ActiveForBank(int bankCode)
{
    auto found = m_byBank.find(bankCode);
    if (found == m_byBank.end())
        found = m_byBank.emplace(bankCode, ChequeDefTable::ReadActiveForBank(m_database, bankCode)).first;
    return found->second ? &*found->second : nullptr;
}

/*
 * Holds a fixed list of columns and rows of texts, and looks values up by row number and column
 * name.
 */
#include "ReportDataSet.h"

#include <stdexcept>

ReportDataSet::ReportDataSet(const QStringList &columns)
    : m_columns(columns)
{
}

void ReportDataSet::addRow(const QStringList &values)
{
    // A row whose length does not match the columns is rejected whole, so every stored row can be
    // indexed by any column index.
    if (values.size() != m_columns.size())
        throw std::invalid_argument("a report data row needs one text per column");
    m_rows.append(values);
}

qsizetype ReportDataSet::columnIndex(QStringView name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // Column names are compared without regard to case, so "Amount" finds the column "AMOUNT".
        if (QStringView(m_columns[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReportDataSet::value(qsizetype row, QStringView column) const
{
    const qsizetype index = columnIndex(column);
    // An unknown column or an out-of-range row gives an empty QString rather than throwing.
    if (index < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][index];
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one table a report reads: named columns and rows of texts. The program
// fills it from its query; a template shows a column's value as [column].
// Column names match without regard to case, as the database's do.
class ReportDataSet
{
public:
    ReportDataSet() = default;
    explicit ReportDataSet(const QStringList &columns);

    QStringList columns() const { return m_columns; }
    // Throws std::invalid_argument when the row has not one text per column.
    void addRow(const QStringList &values);
    void clearRows() { m_rows.clear(); }

    qsizetype rowCount() const { return m_rows.size(); }
    // -1 when there is no such column.
    qsizetype columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }
    // Empty for an unknown column or a row out of range.
    QString value(qsizetype row, QStringView column) const;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

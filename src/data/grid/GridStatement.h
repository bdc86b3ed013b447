#pragma once

#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class SqlDatabase;
class SqlQuery;

// One row as read: its key and one value a declared column.
struct GridRow
{
    QVariant key;
    QList<QVariant> values;
};

// The footer's figures, from one aggregate over the grid's rows.
struct GridSummary
{
    qint64 count = 0;
    // One a column, in column order; a value only for summed money columns.
    QList<std::optional<double>> sums;
};

// The statements of one grid in one order and under one filter. Rows are read
// a page at a time after the last row read, by (sort value, key), so reading
// page 4000 costs what reading page 1 costs, never by OFFSET. The sort column
// orders first and the key breaks ties; nulls come first ascending and last
// descending, as the engine orders them.
class GridStatement
{
public:
    // sortColumn -1 orders by the key alone.
    GridStatement(const GridSource &source, const GridFilter &filter, int sortColumn, Qt::SortOrder order);

    // Up to `limit` rows after `after` (from the top without one).
    QList<GridRow> readPage(SqlDatabase &database, const GridRow *after, int limit) const;
    GridSummary summary(SqlDatabase &database) const;
    // The first row, in this order, whose value in `column` starts with
    // `prefix` as the grid shows it (digits alone for money and dates).
    std::optional<GridRow> firstStartingWith(SqlDatabase &database, int column, const QString &prefix) const;
    // Whether a row with this key passes the filter.
    bool containsKey(SqlDatabase &database, const QVariant &key) const;

    // Every row in this order, for a caller that steps through them itself.
    void prepareAllRows(SqlQuery &query) const;
    GridRow rowOf(const SqlQuery &query) const;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder order() const { return m_order; }

private:
    QString selectList() const;
    QString whereClause(const QStringList &extra) const;
    QString orderBy(const SqlDatabase &database) const;
    void bindAll(SqlQuery &query) const;
    QString sortExpression() const;

    const GridSource &m_source;
    GridFilter m_filter;
    int m_sortColumn;
    Qt::SortOrder m_order;
};

#pragma once

#include "GridColumn.h"
#include "GridStatement.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>

class SqlDatabase;

// A read-only table over a declared statement (GridSource) of the data
// module's connection, read as the view scrolls: the first page at reload,
// each further page when the view asks (canFetchMore/fetchMore), after the
// last key read. The footer's figures come from one aggregate over the same
// filter, read at reload, never from the loaded rows.
//
// Columns are the declared ones in their order; the view shows column 0 at
// its right edge. With a filler column (DataGrid's fit to width) one more,
// empty column follows the declared ones.
class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int PageSize = 256;
    // The stored value of a cell (the date's eight digits, the amount as a
    // number), beside the shown text of DisplayRole.
    static constexpr int StoredValueRole = Qt::UserRole + 1;

    GridTableModel(SqlDatabase &database, GridSource source, QObject *parent = nullptr);
    ~GridTableModel() override;

    const GridSource &source() const { return m_source; }
    SqlDatabase &database() const { return m_database; }
    const GridColumn &column(int index) const { return m_source.columns[index]; }
    int declaredColumnCount() const { return int(m_source.columns.size()); }

    // Reads the first page and the footer again (the register's F5).
    void reload();
    // After the program wrote one row of the grid's table: reads the first
    // page again and corrects the footer by that row instead of running the
    // aggregate again, which over a large table costs far more than the
    // write. `before` and `after` are the row's values by field, `before`
    // empty for an insert, `after` empty for a delete. With a join, a
    // condition or a filter, which may leave the row out, the footer is read
    // again.
    void reloadAfterWrite(const QVariantMap &before, const QVariantMap &after);
    void setFilter(const GridFilter &filter);
    const GridFilter &filter() const { return m_filter; }
    // -1 for the key order.
    int sortColumn() const { return m_statement->sortColumn(); }
    Qt::SortOrder sortOrder() const { return m_statement->order(); }
    // The statement of the present order and filter, for the export.
    const GridStatement &statement() const { return *m_statement; }

    const GridSummary &summary() const { return m_summary; }
    // The footer's figures read by the caller from a cheaper statement of
    // its own, for a source whose aggregate would cost far more than its
    // pages (a union of tables computes every column of every row it
    // counts); the aggregate over the source when not set. Given the present
    // filter.
    void setSummaryReader(std::function<GridSummary(const GridFilter &)> reader);
    int loadedRowCount() const { return int(m_rows.size()); }

    QVariant keyAt(int row) const;
    // The row of a key, reading further pages until it is loaded; -1 when no
    // row of the present filter has it.
    int rowOfKey(const QVariant &key);
    // The first row (in the present order) whose shown text in `column`
    // starts with `prefix`, reading pages until it is loaded; -1 for none.
    int firstRowStartingWith(int column, const QString &prefix);

    void setFillerColumn(bool shown);
    bool hasFillerColumn() const { return m_filler; }
    bool isFillerColumn(int column) const { return m_filler && column == declaredColumnCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    // Orders in SQL and reads from the top; flags, blobs and the filler do
    // not sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void summaryChanged();

private:
    void rebuild(int sortColumn, Qt::SortOrder order);
    int loadUntil(const QVariant &key);

    SqlDatabase &m_database;
    GridSource m_source;
    GridFilter m_filter;
    std::unique_ptr<GridStatement> m_statement;
    QList<GridRow> m_rows;
    GridSummary m_summary;
    std::function<GridSummary(const GridFilter &)> m_summaryReader;
    bool m_atEnd = true;
    bool m_filler = false;
};

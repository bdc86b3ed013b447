/*
 * Shows the rows of one GridStatement a page of PageSize at a time, keeping the loaded rows in
 * m_rows and whether the last page has been read in m_atEnd. The statement carries the present
 * filter and sort, so rebuild replaces it and then reload resets the model, reading the footer
 * first and then the first page. fetchMore then appends each following page, read after the last
 * loaded row. rowOfKey and firstRowStartingWith reach a row beyond the loaded ones through
 * loadUntil, which keeps calling fetchMore until the row appears or the pages run out.
 */
#include "GridTableModel.h"

#include <QRegularExpression>

#include "GridDisplay.h"

GridTableModel::GridTableModel(SqlDatabase &database, GridSource source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_source(std::move(source))
    , m_statement(std::make_unique<GridStatement>(m_source, m_filter, -1, m_source.keyOrder))
{
}

GridTableModel::~GridTableModel() = default;

void GridTableModel::rebuild(int sortColumn, Qt::SortOrder order)
{
    // The sort column and order live only in the statement, so sortColumn() and sortOrder() read
    // them back from here.
    m_statement = std::make_unique<GridStatement>(m_source, m_filter, sortColumn, order);
    reload();
}

void GridTableModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_atEnd = false;
    try {
        m_summary = m_summaryReader ? m_summaryReader(m_filter) : m_statement->summary(m_database);
        // nullptr reads from the first row.
        m_rows = m_statement->readPage(m_database, nullptr, PageSize);
        // A short page is the last one: 100 rows sets m_atEnd, but exactly 256 leaves it false,
        // and the next fetchMore reads an empty page.
        m_atEnd = m_rows.size() < PageSize;
    } catch (...) {
        m_rows.clear();
        m_summary = GridSummary{};
        m_atEnd = true;
        endResetModel();
        emit summaryChanged();
        throw;
    }
    endResetModel();
    emit summaryChanged();
}

void GridTableModel::reloadAfterWrite(const QVariantMap &before, const QVariantMap &after)
{
    // A row that a join or a condition may leave out is counted by the
    // aggregate itself.
    static const QRegularExpression join(u"\\bjoin\\b"_qs, QRegularExpression::CaseInsensitiveOption);
    // When a join, a condition or a filter may leave the written row out, adjusting the counts
    // here could be wrong, so the aggregate is read again.
    if (!m_source.condition.trimmed().isEmpty() || !m_filter.isEmpty() || m_source.from.contains(join)) {
        reload();
        return;
    }
    GridSummary summary = m_summary;
    // An insert adds 1, a delete takes 1 away, and an update leaves the count as it was.
    summary.count += (after.isEmpty() ? 0 : 1) - (before.isEmpty() ? 0 : 1);
    // Only columns whose sum is set are adjusted. A field missing from a map reads as 0, so an
    // update of an amount from 100 to 150 adds 50.
    for (int i = 0; i < declaredColumnCount() && i < summary.sums.size(); ++i) {
        if (!summary.sums[i])
            continue;
        const QString &field = m_source.columns[i].field;
        *summary.sums[i] += after.value(field).toDouble() - before.value(field).toDouble();
    }
    beginResetModel();
    m_atEnd = false;
    try {
        m_rows = m_statement->readPage(m_database, nullptr, PageSize);
        m_atEnd = m_rows.size() < PageSize;
    } catch (...) {
        m_rows.clear();
        m_atEnd = true;
        endResetModel();
        throw;
    }
    // The corrected footer replaces m_summary only after the page has been read, so a failed read
    // keeps the old figures.
    m_summary = summary;
    endResetModel();
    emit summaryChanged();
}

void GridTableModel::setSummaryReader(std::function<GridSummary(const GridFilter &)> reader)
{
    m_summaryReader = std::move(reader);
}

void GridTableModel::setFilter(const GridFilter &filter)
{
    m_filter = filter;
    // The new filter keeps the present sort.
    rebuild(m_statement->sortColumn(), m_statement->order());
}

void GridTableModel::sort(int column, Qt::SortOrder order)
{
    // Columns past the declared ones, such as the filler, are ignored; -1 is still accepted and
    // restores the key order.
    if (column >= declaredColumnCount())
        return;
    if (column >= 0) {
        const GridColumnKind kind = m_source.columns[column].kind;
        if (kind == GridColumnKind::Flag || kind == GridColumnKind::Blob)
            return;
    }
    rebuild(column, order);
}

bool GridTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void GridTableModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    const QList<GridRow> page =
        m_statement->readPage(m_database, m_rows.isEmpty() ? nullptr : &m_rows.last(), PageSize);
    // m_atEnd is set before the empty-page return, so an empty page still stops further fetching.
    m_atEnd = page.size() < PageSize;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows.append(page);
    endInsertRows();
}

QVariant GridTableModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].key : QVariant();
}

int GridTableModel::loadUntil(const QVariant &key)
{
    for (int row = 0;; ++row) {
        // fetchMore may add nothing, but it then sets m_atEnd, so this loop always ends.
        while (row >= m_rows.size()) {
            if (m_atEnd)
                return -1;
            fetchMore();
        }
        if (m_rows[row].key == key)
            return row;
    }
}

int GridTableModel::rowOfKey(const QVariant &key)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].key == key)
            return row;
    }
    // containsKey is asked first, so a key outside the present filter does not make the model read
    // every page.
    if (m_atEnd || !m_statement->containsKey(m_database, key))
        return -1;
    return loadUntil(key);
}

int GridTableModel::firstRowStartingWith(int column, const QString &prefix)
{
    if (prefix.isEmpty())
        return -1;
    const std::optional<GridRow> match = m_statement->firstStartingWith(m_database, column, prefix);
    // The match's key is looked up among the rows, which loads pages until it is reached.
    return match ? loadUntil(match->key) : -1;
}

void GridTableModel::setFillerColumn(bool shown)
{
    if (shown == m_filler)
        return;
    // The filler is always the column right after the declared ones.
    const int column = declaredColumnCount();
    if (shown) {
        beginInsertColumns({}, column, column);
        m_filler = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, column, column);
        m_filler = false;
        endRemoveColumns();
    }
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : declaredColumnCount() + (m_filler ? 1 : 0);
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    // The filler column has no data, so every role returns nothing for it.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= declaredColumnCount())
        return {};
    const GridColumn &declared = m_source.columns[index.column()];
    const QVariant &value = m_rows[index.row()].values[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return GridDisplayText(declared, value);
    case StoredValueRole:
        return value;
    case Qt::CheckStateRole:
        if (declared.kind == GridColumnKind::Flag)
            return GridFlagValue(value) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(declared.effectiveAlignment());
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= declaredColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_source.columns[section].caption;
    return {};
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || isFillerColumn(index.column()))
        return Qt::NoItemFlags;
    // Read-only: a flag shows its check box but cannot be ticked here.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

/*
 * Builds the SQL for one grid from its GridSource, the run-time filter and the chosen sort, and
 * reads rows by keyset paging. Every statement shares one select list (the key first, then each
 * column in declared order), one where clause and one order by, and bindAll supplies the source's
 * and filter's values. rowOf relies on that column order. Only a reference to the source is kept,
 * so the GridSource must outlive the statement.
 */
#include "GridStatement.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

namespace {

QString joinConditions(const QStringList &conditions)
{
    QStringList parts;
    for (const QString &condition : conditions) {
        if (!condition.trimmed().isEmpty())
            parts.append(u'(' + condition + u')');
    }
    // Blank conditions are dropped and each is parenthesised so an "or" inside one cannot join its
    // neighbours: {"", "a or b", "c"} gives " where (a or b) and (c)".
    return parts.isEmpty() ? QString() : u" where "_qs + parts.join(u" and "_qs);
}

// What a typed prefix is compared with: the text as stored for text, the
// digits of a date (its slashes are only shown), the whole Rials of money.
QString comparedText(const GridColumn &column)
{
    const QString expression = column.selectExpression();
    switch (column.kind) {
    case GridColumnKind::Money:
        // Rounding to whole Rials makes a stored 1500000.0 compare as "1500000", the digits the
        // grid shows once its commas are removed.
        return u"cast(cast(round("_qs + expression + u") as integer) as text)"_qs;
    case GridColumnKind::Text:
    case GridColumnKind::Date:
    case GridColumnKind::Flag:
    case GridColumnKind::Blob:
        break;
    }
    return u"cast("_qs + expression + u" as text)"_qs;
}

QString comparedPrefix(const GridColumn &column, const QString &typed)
{
    QString prefix = typed;
    // Typed separators are stripped to match comparedText: "1,500" becomes "1500" and "1402/05"
    // becomes "140205".
    if (column.kind == GridColumnKind::Money)
        prefix.remove(u',');
    if (column.kind == GridColumnKind::Date)
        prefix.remove(u'/');
    return prefix;
}

} // namespace

// An out-of-range sort column falls back to key order, and then the source's key order replaces
// the requested one.
GridStatement::GridStatement(const GridSource &source, const GridFilter &filter, int sortColumn, Qt::SortOrder order)
    : m_source(source)
    , m_filter(filter)
    , m_sortColumn(sortColumn >= 0 && sortColumn < source.columns.size() ? sortColumn : -1)
    , m_order(m_sortColumn < 0 ? source.keyOrder : order)
{
    // Sorting by the key itself is the key order.
    if (m_sortColumn >= 0 && source.columns[m_sortColumn].selectExpression() == source.keySelectExpression())
        m_sortColumn = -1;
}

QString GridStatement::selectList() const
{
    // The key is always value 0 and column i is value i+1, which rowOf depends on.
    QStringList items{m_source.keySelectExpression()};
    for (const GridColumn &column : m_source.columns)
        items.append(column.selectExpression());
    return items.join(u", "_qs);
}

QString GridStatement::sortExpression() const
{
    return m_sortColumn < 0 ? QString() : m_source.columns[m_sortColumn].selectExpression();
}

QString GridStatement::whereClause(const QStringList &extra) const
{
    // The statement's own bounds first: of two bounds on one indexed
    // expression the engine seeks by the first it is given, and the last key
    // read is nearer than the start of a filter's range.
    return joinConditions(extra + QStringList{m_source.condition, m_filter.condition});
}

QString GridStatement::orderBy(const SqlDatabase &database) const
{
    const QString direction = m_order == Qt::AscendingOrder ? u" asc"_qs : u" desc"_qs;
    const QString key = m_source.keySelectExpression() + direction;
    // Without a sort column the key alone orders the rows.
    if (m_sortColumn < 0)
        return u" order by "_qs + key;
    // Nulls are the smallest values, as the file orders them; the server
    // puts them last ascending unless told. (Told on the server only, so
    // that the file's planner still reads its indexes in order.)
    QString nulls;
    if (database.isServer())
        nulls = m_order == Qt::AscendingOrder ? u" nulls first"_qs : u" nulls last"_qs;
    // The key follows as tie-breaker in the same direction, giving a total order that readPage's
    // paging conditions mirror.
    return u" order by "_qs + sortExpression() + direction + nulls + u", "_qs + key;
}

void GridStatement::bindAll(SqlQuery &query) const
{
    for (auto it = m_source.bindings.begin(); it != m_source.bindings.end(); ++it)
        query.bindValue(it.key(), it.value());
    for (auto it = m_filter.bindings.begin(); it != m_filter.bindings.end(); ++it)
        query.bindValue(it.key(), it.value());
}

GridRow GridStatement::rowOf(const SqlQuery &query) const
{
    GridRow row;
    row.key = query.value(0);
    row.values.reserve(m_source.columns.size());
    for (int i = 0; i < m_source.columns.size(); ++i)
        row.values.append(query.value(i + 1));
    return row;
}

QList<GridRow> GridStatement::readPage(SqlDatabase &database, const GridRow *after, int limit) const
{
    QStringList extra;
    const bool ascending = m_order == Qt::AscendingOrder;
    const QString key = m_source.keySelectExpression();
    // Keyset step: the next page starts past the last key read, in the paging direction.
    const QString keyAfter = key + (ascending ? u" > :grid_last_key"_qs : u" < :grid_last_key"_qs);
    if (after) {
        if (m_sortColumn < 0) {
            extra.append(keyAfter);
        } else {
            const QString sort = sortExpression();
            // A null last sort value cannot be compared with =, so its case is spelled out
            // separately and :grid_last_sort stays unbound.
            const bool lastIsNull = after->values[m_sortColumn].isNull();
            const QString beyond = sort + (ascending ? u" > :grid_last_sort"_qs : u" < :grid_last_sort"_qs);
            // Ascending after sort 5, key 7: sort > 5, or sort = 5 and key > 7; after a null sort,
            // key 7: the remaining nulls with key > 7, then every non-null row. Descending, nulls
            // still follow any non-null row.
            const QString tie = sort + u" = :grid_last_sort and "_qs + keyAfter;
            // Nulls are the smallest values: first ascending, last descending.
            if (ascending)
                extra.append(lastIsNull ? u"("_qs + sort + u" is null and "_qs + keyAfter + u") or "_qs + sort
                                     + u" is not null"_qs
                                        : beyond + u" or ("_qs + tie + u')');
            else
                extra.append(lastIsNull ? sort + u" is null and "_qs + keyAfter
                                        : beyond + u" or ("_qs + tie + u") or "_qs + sort + u" is null"_qs);
        }
    }
    SqlQuery query(database);
    query.prepare(u"select "_qs + selectList() + u" from "_qs + m_source.from + whereClause(extra) + orderBy(database)
                  + u" limit :grid_limit"_qs);
    bindAll(query);
    if (after) {
        query.bindValue(u":grid_last_key"_qs, after->key);
        if (m_sortColumn >= 0 && !after->values[m_sortColumn].isNull())
            query.bindValue(u":grid_last_sort"_qs, after->values[m_sortColumn]);
    }
    query.bindValue(u":grid_limit"_qs, limit);
    QList<GridRow> rows;
    rows.reserve(limit);
    while (query.next())
        rows.append(rowOf(query));
    return rows;
}

GridSummary GridStatement::summary(SqlDatabase &database) const
{
    // One aggregate gives the count and each summed money column; in SQLite, total() returns 0.0
    // rather than null when no rows match.
    QStringList items{u"count(*)"_qs};
    QList<int> summed;
    for (int i = 0; i < m_source.columns.size(); ++i) {
        const GridColumn &column = m_source.columns[i];
        if (column.kind == GridColumnKind::Money && column.summed) {
            items.append(u"total("_qs + column.selectExpression() + u')');
            summed.append(i);
        }
    }
    SqlQuery query(database);
    query.prepare(u"select "_qs + items.join(u", "_qs) + u" from "_qs + m_source.from + whereClause({}));
    bindAll(query);
    GridSummary result;
    // One slot per column; only summed money columns get a value.
    result.sums.resize(m_source.columns.size());
    if (query.next()) {
        result.count = query.value(0).toLongLong();
        for (int i = 0; i < summed.size(); ++i)
            result.sums[summed[i]] = query.value(i + 1).toDouble();
    }
    return result;
}

std::optional<GridRow> GridStatement::firstStartingWith(SqlDatabase &database, int column, const QString &prefix) const
{
    if (column < 0 || column >= m_source.columns.size())
        return std::nullopt;
    const GridColumn &declared = m_source.columns[column];
    // Flags and blobs show no text, so no prefix can match them.
    if (declared.kind == GridColumnKind::Flag || declared.kind == GridColumnKind::Blob)
        return std::nullopt;
    const QString compared = comparedPrefix(declared, prefix);
    SqlQuery query(database);
    query.prepare(
        u"select "_qs + selectList() + u" from "_qs + m_source.from
        + whereClause({u"substr("_qs + comparedText(declared) + u", 1, length(:grid_prefix)) = :grid_prefix"_qs})
        + orderBy(database) + u" limit 1"_qs);
    bindAll(query);
    query.bindValue(u":grid_prefix"_qs, compared);
    if (!query.next())
        return std::nullopt;
    return rowOf(query);
}

bool GridStatement::containsKey(SqlDatabase &database, const QVariant &key) const
{
    SqlQuery query(database);
    // The source's condition and the filter apply too, so a key outside the filter reads as
    // absent.
    query.prepare(u"select 1 from "_qs + m_source.from
                  + whereClause({m_source.keySelectExpression() + u" = :grid_key"_qs}) + u" limit 1"_qs);
    bindAll(query);
    query.bindValue(u":grid_key"_qs, key);
    return query.next();
}

void GridStatement::prepareAllRows(SqlQuery &query) const
{
    // No limit: the caller steps with next() and turns each row into a GridRow with rowOf.
    query.prepare(u"select "_qs + selectList() + u" from "_qs + m_source.from + whereClause({}) + orderBy(query.database()));
    bindAll(query);
}

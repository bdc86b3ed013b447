/*
 * A table view that owns a GridTableModel, which reads the rows and the summary, and a footer
 * label placed in the bottom viewport margin. Each reload, reload after a write, sort or filter
 * resets the model, then runs afterReset to restore a current row by key, clear the search and
 * emit rowsReloaded. Printable keys feed the incremental search instead of the table. In
 * fit-to-width mode, m_baseWidths holds each column's share, and every resize stretches the
 * columns from those shares.
 */
#include "DataGrid.h"

#include "data/grid/GridFit.h"

#include "data/DataModule.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

DataGrid::DataGrid(GridSource source, QWidget *parent)
    : DataGrid(DM->Connection(), std::move(source), parent)
{
}

DataGrid::DataGrid(SqlDatabase &database, GridSource source, QWidget *parent)
    : QTableView(parent)
    , m_model(new GridTableModel(database, std::move(source), this))
    , m_footer(new QLabel(this))
{
    setObjectName(u"grid"_qs);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows are the font's height plus 8 pixels: a 16-pixel font gives 24-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    // Section -1 means no column is sorted at first; the indicator is shown only after a sortable
    // header is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Qt's own minimum follows the font's widest letter, which in a Persian
    // font is wider than a narrow column: the columns would then overflow
    // the window they are fitted to.
    horizontalHeader()->setMinimumSectionSize(16);
    // Only declared columns take their declared widths; a filler column gets its width in
    // showFillerColumn.
    for (int i = 0; i < m_model->declaredColumnCount(); ++i)
        setColumnWidth(i, m_model->column(i).width);

    m_footer->setObjectName(u"footer"_qs);
    m_footer->setFrameShape(QFrame::Panel);
    m_footer->setFrameShadow(QFrame::Sunken);
    m_footer->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_footer->setContentsMargins(6, 0, 6, 0);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::columnResized);
    // The footer text follows every new summary from the model, including the first one.
    connect(m_model, &GridTableModel::summaryChanged, this, [this] { m_footer->setText(footerText()); });
    placeFooter();
}

QString DataGrid::footerText() const
{
    return GridFooterText(m_model->source(), m_model->summary());
}

void DataGrid::afterReset(const QVariant &keepKey)
{
    m_search.reset();
    // The kept key wins when its row is still shown; otherwise the first row becomes current in
    // the current column, or column 0 when no cell is current. The search is cleared because its
    // text was typed against the old rows.
    if (!(keepKey.isValid() && setCurrentKey(keepKey)) && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, std::max(0, currentIndex().column())));
    emit rowsReloaded();
}

void DataGrid::reload()
{
    // Key and column are taken before the model reset, which invalidates the current index.
    const QVariant key = currentKey();
    const int column = currentIndex().column();
    m_model->reload();
    // Setting a current cell on row 0 keeps the old column, so afterReset's fallback and
    // setCurrentKey use that column rather than column 0.
    if (column >= 0 && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, column));
    afterReset(key);
}

void DataGrid::reloadAfterWrite(const QVariantMap &before, const QVariantMap &after, const QVariant &key)
{
    const int column = currentIndex().column();
    // The same column-keeping step as in reload.
    m_model->reloadAfterWrite(before, after);
    if (column >= 0 && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, column));
    afterReset(key);
}

void DataGrid::setFilter(const GridFilter &filter)
{
    // The key is read before the filter changes the rows.
    const QVariant key = currentKey();
    m_model->setFilter(filter);
    afterReset(key);
}

void DataGrid::headerClicked(int section)
{
    // The header has turned its indicator already: the other direction on the
    // sorted column, ascending on another.
    QHeaderView *header = horizontalHeader();
    // Sections at or past the declared count (the filler column), flag columns and blob columns do
    // not sort; for those the indicator goes back to the model's current sort.
    const bool sortable = section < m_model->declaredColumnCount()
        && m_model->column(section).kind != GridColumnKind::Flag
        && m_model->column(section).kind != GridColumnKind::Blob;
    if (!sortable) {
        header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
        return;
    }
    // The direction is the one the header has already switched to.
    m_model->sort(section, header->sortIndicatorOrder());
    header->setSortIndicatorShown(true);
    // A new order starts at its top: keeping the row could mean reading
    // every page before it.
    setCurrentIndex(m_model->index(0, section));
    // An empty key makes afterReset keep the row-0 cell set just above.
    afterReset(QVariant());
}

QVariant DataGrid::currentKey() const
{
    const QModelIndex index = currentIndex();
    // An invalid QVariant when no cell is current.
    return index.isValid() ? m_model->keyAt(index.row()) : QVariant();
}

void DataGrid::setSeveralRows(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QVariantList DataGrid::selectedKeys() const
{
    QList<int> rows;
    // Rows are sorted by number, so choosing rows 5 then 2 gives the keys of 2 and 5.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QVariantList keys;
    for (const int row : std::as_const(rows))
        keys.append(m_model->keyAt(row));
    // With nothing chosen, the current row's key alone is returned; an empty list only when no
    // cell is current either.
    if (keys.isEmpty() && currentKey().isValid())
        keys.append(currentKey());
    return keys;
}

QStringList DataGrid::severalChosenKeys() const
{
    QStringList keys;
    // One or no chosen row gives an empty list, even though selectedKeys would give a key.
    if (selectionModel()->selectedRows().size() > 1) {
        for (const QVariant &key : selectedKeys())
            keys.append(key.toString());
    }
    return keys;
}

bool DataGrid::setCurrentKey(const QVariant &key)
{
    // A negative row means no shown row has the key; the current cell then stays as it is.
    const int row = m_model->rowOfKey(key);
    if (row < 0)
        return false;
    const int column = std::max(0, currentIndex().column());
    // The column is clamped to the last declared one: with 5 declared columns and the current cell
    // in filler column 5, the cell goes to column 4.
    setCurrentIndex(m_model->index(row, std::min(column, m_model->declaredColumnCount() - 1)));
    scrollTo(currentIndex());
    return true;
}

QVariant DataGrid::currentValue(const QString &field) const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return {};
    // The first declared field matching without regard to case wins; an unknown field or no
    // current cell gives an invalid QVariant.
    for (int i = 0; i < m_model->declaredColumnCount(); ++i) {
        if (m_model->column(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return m_model->index(index.row(), i).data(GridTableModel::StoredValueRole);
    }
    return {};
}

void DataGrid::searchFor(const QString &text)
{
    const QModelIndex current = currentIndex();
    // With no current cell the search uses column 0; in the filler column it does nothing.
    const int column = current.isValid() ? current.column() : 0;
    if (text.isEmpty() || column >= m_model->declaredColumnCount())
        return;
    // With no match, the current row stays as it is.
    const int row = m_model->firstRowStartingWith(column, text);
    if (row < 0)
        return;
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys with Ctrl, Alt or Meta go to the table as commands; Shift alone still types, so
    // capitals and shifted characters search.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // The event's timestamp lets the search tell a pause from continued typing.
    const qint64 at = qint64(event->timestamp());
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & commands)) {
        // Backspace is taken even when there is no search text, so it never reaches the table.
        if (!m_search.text().isEmpty())
            searchFor(m_search.backspace(at));
        event->accept();
        return;
    }
    const QString text = event->text();
    // isPrint keeps out keys such as Enter, Tab and Escape, whose text is a control character.
    if (!text.isEmpty() && !(event->modifiers() & commands) && text.at(0).isPrint()) {
        searchFor(m_search.type(text, at));
        event->accept();
        return;
    }
    // Any other key, such as an arrow, ends the search, so the next typing starts from scratch.
    m_search.reset();
    QTableView::keyPressEvent(event);
}

void DataGrid::placeFooter()
{
    // The footer takes a strip of the scroll area's margin below the rows,
    // so the rows never run under it. The table sets the other margins for
    // its headers whenever it lays itself out, so the bottom one is set again
    // each time.
    const int height = m_footer->sizeHint().height() + 4;
    const QMargins margins = viewportMargins();
    // The margin is set only when it differs, so repeated layouts do not set it again.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    const QRect rows = viewport()->geometry();
    // The footer starts on the pixel row just below the viewport and has the viewport's width.
    m_footer->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), height);
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The base layout runs first because it resets the margins for the headers.
    placeFooter();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    // The table lays itself out again here, which places the footer.
    QTableView::resizeEvent(event);
    // Stretching comes after the base resize, so it uses the viewport's new width.
    stretchColumns();
}

void DataGrid::setFitToWidth(bool on)
{
    m_fitToWidth = on;
    if (!on)
        return;
    // The shares are the current widths of all model columns, the filler included, with 0 for
    // hidden ones.
    m_baseWidths.clear();
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_baseWidths.append(isColumnHidden(i) ? 0 : columnWidth(i));
    stretchColumns();
}

void DataGrid::showFillerColumn(int width)
{
    m_model->setFillerColumn(true);
    setColumnWidth(fillerColumn(), width);
    // Taking the shares again makes their count match the new column count; otherwise
    // stretchColumns would stop at the size check.
    if (m_fitToWidth)
        setFitToWidth(true);
}

void DataGrid::stretchColumns()
{
    // When the column count no longer matches the shares, nothing stretches until
    // setFitToWidth(true) is called again.
    if (!m_fitToWidth || m_baseWidths.size() != m_model->columnCount())
        return;
    const QList<int> widths = GridStretchedWidths(m_baseWidths, viewport()->width());
    // The flag makes columnResized ignore these widths set by the code; otherwise each set would
    // overwrite the shares with stretched widths.
    m_stretching = true;
    for (int i = 0; i < widths.size(); ++i) {
        if (!isColumnHidden(i))
            setColumnWidth(i, widths[i]);
    }
    m_stretching = false;
}

void DataGrid::columnResized(int section, int, int newSize)
{
    // A width the user dragged is the column's share from now on.
    if (m_stretching || !m_fitToWidth || section >= m_baseWidths.size())
        return;
    // The other shares become the widths now shown: after stretching 100 and 200 to 150 and 300,
    // dragging the first column to 120 gives shares of 120 and 300.
    for (int i = 0; i < m_baseWidths.size(); ++i)
        m_baseWidths[i] = isColumnHidden(i) ? 0 : columnWidth(i);
    m_baseWidths[section] = newSize;
}

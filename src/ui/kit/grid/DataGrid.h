#pragma once

#include "data/grid/GridColumn.h"
#include "data/grid/GridIncrementalSearch.h"
#include "data/grid/GridTableModel.h"

#include <QTableView>

class QLabel;
class SqlDatabase;

// The grid of every list of the program: a read-only table over a declared
// statement (see GridSource), right to left with the first declared column at
// the right edge, rows read as they scroll into view, a footer line under the
// rows with the row count and the sums of the money columns, sorting in SQL
// by a click on a column's header (again for the other direction), and
// incremental search: typing in the grid moves to the first row whose text in
// the current column starts with what was typed; Backspace shortens it and a
// pause starts it anew.
//
//   auto *grid = new DataGrid(DM->Connection(), bankSource, this);
//   grid->reload();                   // also the register's F5
//   QVariant code = grid->currentKey();
//   grid->setCurrentKey(7);
//   grid->setFilter({u"bank_name like :name"_qs, {{u":name"_qs, u"%ملت%"_qs}}});
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    DataGrid(SqlDatabase &database, GridSource source, QWidget *parent = nullptr);
    // Over the data module's connection.
    explicit DataGrid(GridSource source, QWidget *parent = nullptr);

    GridTableModel *gridModel() const { return m_model; }
    const GridSource &source() const { return m_model->source(); }

    // Reads the rows and the footer again, keeping the current row when it is
    // still there.
    void reload();
    // The same after the program wrote one row (GridTableModel::
    // reloadAfterWrite), then makes `key` the current row when it is shown.
    void reloadAfterWrite(const QVariantMap &before, const QVariantMap &after, const QVariant &key);
    // A condition with bound values on top of the declared one; an empty
    // filter shows every row again.
    void setFilter(const GridFilter &filter);

    QVariant currentKey() const;
    // Makes the row of `key` current (reading pages up to it); false when no
    // row shown has it.
    bool setCurrentKey(const QVariant &key);
    // Rows chosen together (Ctrl+click, Shift+click) for a command that acts
    // on several; off, one row at a time.
    void setSeveralRows(bool on);
    // The keys of the chosen rows, top to bottom; the current row's alone
    // when none is chosen.
    QVariantList selectedKeys() const;
    // The keys of the chosen rows as text when several are chosen; none for
    // one row alone (whose figures are its own, such as an average date).
    QStringList severalChosenKeys() const;
    // The stored value of a declared field in the current row.
    QVariant currentValue(const QString &field) const;

    QString footerText() const;
    QLabel *footer() const { return m_footer; }
    QString searchText() const { return m_search.text(); }

    // Fit to width (FitGridColumns): with it on, the columns share the
    // viewport's width in proportion to their widths whenever it changes.
    bool fitToWidth() const { return m_fitToWidth; }
    void setFitToWidth(bool on);
    bool hasFillerColumn() const { return m_model->hasFillerColumn(); }
    void showFillerColumn(int width);
    int fillerColumn() const { return m_model->hasFillerColumn() ? m_model->declaredColumnCount() : -1; }

signals:
    // After a reload, a sort or a filter.
    void rowsReloaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void headerClicked(int section);
    void afterReset(const QVariant &keepKey);
    void searchFor(const QString &text);
    void stretchColumns();
    void placeFooter();
    void columnResized(int section, int oldSize, int newSize);

    GridTableModel *m_model;
    QLabel *m_footer;
    GridIncrementalSearch m_search;
    bool m_fitToWidth = false;
    bool m_stretching = false;
    QList<int> m_baseWidths;
};

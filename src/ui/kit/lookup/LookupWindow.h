#pragma once

#include "data/lookup/LookupCriteria.h"
#include "data/lookup/LookupDefinition.h"
#include "data/lookup/LookupList.h"

#include <QDialog>
#include <QVariant>

#include <memory>

class QCheckBox;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class DataGrid;
class LookupCriteriaEditor;

// The window "جديد" sends its command to: the program's main window, the
// top-level window named "frmMain" (which takes no action on it); null when
// there is none.
QObject *LookupCommandTarget();

// The lookup window: the list of a popup row's query, right to left in
// select-list order, narrowed by the search box ("like" on the search column)
// or by the advanced search's criteria; "انتخاب", Enter or a double-click
// hands back the value of the row's ValueField, "خروج" or Esc null, and
// "جديد" sends FormLink + "_new" to the main window. ShowLookup creates,
// loads and runs it; tests reach its controls through the accessors.
class LookupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LookupWindow(QWidget *parent = nullptr);
    ~LookupWindow() override;

    // Takes what ShowLookup gives the window before loading: the query, the
    // parameter values, ValueField, the size, fit to width and the column
    // widths text.
    void setDefinition(const LookupDefinition &definition, const QVariant &parameterValues);
    // Reads the list and builds its grid. A parameter count that does not
    // match shows its message and gives false; a query the engine refuses, a
    // column width with a point and a search column of 0 throw.
    bool LoadList();

    // What the window hands back: empty (invalid) until a button sets it.
    QVariant ReturnValue;
    int ValueField = 0;
    // The field (select-list position) the search box filters.
    int SearchColumn = 0;
    QString FormLink;

    DataGrid *grid() const { return m_grid; }
    const LookupList *list() const { return m_list.get(); }
    QLineEdit *searchBox() const { return m_search; }
    QLabel *searchColumnLabel() const { return m_searchColumnLabel; }
    QCheckBox *advancedSearch() const { return m_advanced; }
    LookupCriteriaEditor *criteriaEditor() const { return m_criteria; }
    QWidget *filterBar() const { return m_filterBar; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *selectButton() const { return m_select; }
    QPushButton *exitButton() const { return m_exit; }
    // The active filter's condition as text: the search's or the criteria's.
    QString conditionText() const { return m_conditionText; }

    // The window's commands, as their buttons run them.
    void SelectClick();
    void ExitClick();
    void NewClick();
    void FilterClick();
    void RemoveFilterClick();
    // A click on the header of the column of field `field`.
    void ColumnHeaderClick(int field);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void SearchChange(const QString &text);
    void AdvancedSearchClick(bool on);
    void setConditionText(const QString &text);

    LookupDefinition m_definition;
    QVariant m_parameters;
    std::unique_ptr<LookupList> m_list;
    DataGrid *m_grid = nullptr;
    QVBoxLayout *m_gridPlace;
    LookupCriteriaEditor *m_criteria;
    QWidget *m_filterBar;
    QLabel *m_filterText;
    QLineEdit *m_search;
    QLabel *m_searchColumnLabel;
    QCheckBox *m_advanced;
    QPushButton *m_new;
    QPushButton *m_select;
    QPushButton *m_exit;
    QString m_conditionText;
    bool m_shown = false;
};

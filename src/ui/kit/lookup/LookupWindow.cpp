/*
 * Builds the modal lookup dialog and drives it. setDefinition stores the definition and
 * parameters, LoadList runs the query and builds a DataGrid over it, and the first show centres
 * the window and selects the search column. The search box and the two filter buttons each set the
 * grid's filter, and the condition text changes only when the grid took the filter. Select, Exit
 * or Esc, and New each leave ReturnValue in a different state before the dialog closes.
 */
#include "LookupWindow.h"

#include "LookupCriteriaEditor.h"
#include "data/lookup/LookupResult.h"
#include "data/lookup/LookupText.h"

#include "data/DataModule.h"
#include "desktop/KeyCommandEvent.h"
#include "desktop/KeyboardLayout.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"
#include "ui/kit/hosting/GuardedApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(name);
    // No button is auto-default, so Enter goes to the one default button, "انتخاب".
    result->setAutoDefault(false);
    return result;
}

} // namespace

QObject *LookupCommandTarget()
{
    // The first top-level widget named "frmMain" is the one returned.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"frmMain")
            return widget;
    }
    return nullptr;
}

LookupWindow::LookupWindow(QWidget *parent)
    : QDialog(parent)
    , m_gridPlace(new QVBoxLayout)
    , m_criteria(new LookupCriteriaEditor(this))
    , m_filterBar(new QWidget(this))
    , m_filterText(new QLabel(m_filterBar))
    , m_search(new QLineEdit(this))
    , m_searchColumnLabel(new QLabel(this))
    , m_advanced(new QCheckBox(u"جستجوي پيشرفته"_qs, this))
    , m_new(button(u"btnNew"_qs, u"جديد"_qs, this))
    , m_select(button(u"btnSelect"_qs, u"انتخاب"_qs, this))
    , m_exit(button(u"btnExit"_qs, u"خروج"_qs, this))
{
    setObjectName(u"frmPopup"_qs);
    setWindowTitle(u"جستجو"_qs);
    setLayoutDirection(Qt::RightToLeft);
    // Only a title bar, without the system buttons; the window closes through its own buttons or
    // Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(483, 469);

    // The criteria editor and the filter bar stay hidden until the advanced-search box is ticked.
    m_criteria->hide();

    m_filterBar->setObjectName(u"filterBar"_qs);
    m_filterText->setObjectName(u"lblFilterText"_qs);
    m_filterText->setWordWrap(true);
    auto *filter = button(u"btnFilter"_qs, u"فيلتر"_qs, m_filterBar);
    auto *removeFilter = button(u"btnRemoveFilter"_qs, u"حذف فيلتر"_qs, m_filterBar);
    auto *filterLayout = new QHBoxLayout(m_filterBar);
    filterLayout->setContentsMargins(4, 0, 4, 0);
    filterLayout->addWidget(filter);
    filterLayout->addWidget(removeFilter);
    filterLayout->addWidget(m_filterText, 1);
    m_filterBar->hide();
    connect(filter, &QPushButton::clicked, this, &LookupWindow::FilterClick);
    connect(removeFilter, &QPushButton::clicked, this, &LookupWindow::RemoveFilterClick);

    m_search->setObjectName(u"edtSearch"_qs);
    m_searchColumnLabel->setObjectName(u"lblSearchColumn"_qs);
    auto *searchFor = new QLabel(u"جستجوي"_qs, this);
    searchFor->setBuddy(m_search);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(searchFor);
    searchBar->addWidget(m_search, 1);
    searchBar->addWidget(m_searchColumnLabel);
    connect(m_search, &QLineEdit::textChanged, this, &LookupWindow::SearchChange);

    m_advanced->setObjectName(u"chkAdvancedSearch"_qs);
    // Enter anywhere in the dialog presses "انتخاب" and so runs SelectClick.
    m_select->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_advanced);
    bottom->addStretch();
    bottom->addWidget(m_new);
    bottom->addWidget(m_select);
    bottom->addWidget(m_exit);
    connect(m_advanced, &QCheckBox::toggled, this, &LookupWindow::AdvancedSearchClick);
    connect(m_new, &QPushButton::clicked, this, &LookupWindow::NewClick);
    connect(m_select, &QPushButton::clicked, this, &LookupWindow::SelectClick);
    connect(m_exit, &QPushButton::clicked, this, &LookupWindow::ExitClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_criteria);
    layout->addWidget(m_filterBar);
    layout->addLayout(searchBar);
    layout->addLayout(m_gridPlace, 1);
    layout->addLayout(bottom);
}

LookupWindow::~LookupWindow()
{
    // The grid reads the list's table: it goes first.
    delete m_grid;
    m_grid = nullptr;
}

void LookupWindow::setDefinition(const LookupDefinition &definition, const QVariant &parameterValues)
{
    m_definition = definition;
    m_parameters = parameterValues;
    // defaultColumn counts from 1 and ValueField from 0: a defaultColumn of 3 selects field 2, and
    // 0 gives -1, which SelectClick treats as no value.
    ValueField = definition.defaultColumn - 1;
    // A stored size of 0 keeps the current width or height (483 by 469 from the constructor unless
    // resized since).
    resize(definition.windowWidth != 0 ? definition.windowWidth : width(),
           definition.windowHeight != 0 ? definition.windowHeight : height());
}

bool LookupWindow::LoadList()
{
    std::unique_ptr<LookupList> list;
    try {
        list = std::make_unique<LookupList>(DM->Connection(), m_definition.popupSql, m_parameters);
    } catch (const LookupError &error) {
        if (error.message() != LookupParameterCountMessage())
            throw;
        ShowMsg(error.message());
        return false;
    }
    // Widths and the search field are worked out before the old grid is touched, so if they throw,
    // the window keeps its grid and list as they were.
    const int fields = list->fieldCount();
    const std::optional<QList<int>> widths = LookupColumnWidths(m_definition.columnWidths, fields);
    const int searchField = LookupSearchField(fields, m_definition.defaultSearchColumn);

    // The old grid is deleted before the list it reads is replaced, the same order the destructor
    // keeps.
    delete m_grid;
    m_grid = nullptr;
    m_list = std::move(list);
    m_grid = new DataGrid(DM->Connection(), m_list->gridSource(), this);
    m_grid->setFitToWidth(m_definition.autoWidth);
    m_gridPlace->addWidget(m_grid);
    m_grid->reload();
    // With explicit widths the grid stops fitting to width, and the minimum section size drops to
    // 0, so widths below the header's usual minimum, down to 0, are kept as given.
    if (widths) {
        m_grid->setFitToWidth(false);
        m_grid->horizontalHeader()->setMinimumSectionSize(0);
        for (int k = 0; k < fields; ++k)
            m_grid->setColumnWidth(k, (*widths)[k]);
    }
    // The first field, at the right edge, has the focus.
    if (m_grid->model()->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &LookupWindow::ColumnHeaderClick);
    // A double-click on a row selects it; a double-click outside any cell gives an invalid index
    // and does nothing.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            SelectClick();
    });
    FitGridColumns(*m_grid, width());

    // setColumns also clears any criteria rows, which named the previous list's columns.
    m_criteria->setColumns(m_list->captions());
    SearchColumn = searchField;
    FormLink = m_definition.formLink;
    return true;
}

void LookupWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, after the dialog was hidden, skip centring and focusing.
    if (m_shown)
        return;
    m_shown = true;
    // Centred on the primary screen's available area; with no screen the position is left as it
    // is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_search->setFocus();
    // Replays a header click for the search column, so the label and the keyboard language match
    // it before typing starts.
    if (m_list)
        ColumnHeaderClick(SearchColumn);
}

void LookupWindow::ColumnHeaderClick(int field)
{
    // Clicks before a list is loaded and fields out of range are ignored.
    if (!m_list || field < 0 || field >= m_list->fieldCount())
        return;
    const QString name = m_list->fieldNames()[field];
    m_searchColumnLabel->setText(u"در "_qs + m_list->captions()[field]);
    SearchColumn = field;
    m_search->setFocus();
    // A name-like field switches the keyboard to Farsi; other fields leave the layout as it is.
    if (IsNameLikeField(name))
        Lang().setFarsiLang(true);
}

void LookupWindow::SearchChange(const QString &text)
{
    if (!m_grid)
        return;
    // A filter the engine refuses (on the server a word compared with a
    // column of numbers) is told; the list stays as it was.
    if (RunShowingErrors([&] { m_grid->setFilter(LookupSearchFilter(SearchColumn, text)); }))
        setConditionText(LookupSearchText(m_list->captions()[SearchColumn], text));
}

void LookupWindow::AdvancedSearchClick(bool on)
{
    // Only visibility changes: unticking the box leaves an applied criteria filter in force.
    m_criteria->setVisible(on);
    m_filterBar->setVisible(on);
}

void LookupWindow::FilterClick()
{
    if (!m_grid)
        return;
    const LookupCriteria criteria = m_criteria->criteria();
    // On an error the old condition text stays, matching the list that also stayed as it was.
    if (RunShowingErrors([&] { m_grid->setFilter(LookupCriteriaFilter(criteria)); }))
        setConditionText(LookupCriteriaText(criteria, m_list->captions()));
}

void LookupWindow::RemoveFilterClick()
{
    if (!m_grid)
        return;
    // An empty filter shows the whole list again; the condition text is emptied only when the grid
    // took it.
    if (RunShowingErrors([&] { m_grid->setFilter({}); }))
        setConditionText({});
}

void LookupWindow::setConditionText(const QString &text)
{
    m_conditionText = text;
    m_filterText->setText(text);
}

void LookupWindow::SelectClick()
{
    QVariant value;
    // Without a grid, a list or a ValueField in range, the value stays invalid.
    if (m_grid && m_list && ValueField >= 0 && ValueField < m_list->fieldCount())
        value = m_grid->currentValue(LookupList::columnField(ValueField));
    // An invalid value, as with no current row, becomes LookupNull, so "انتخاب" never hands back
    // the empty QVariant that stands for "جديد".
    ReturnValue = value.isValid() ? value : LookupNull();
    accept();
}

void LookupWindow::ExitClick()
{
    ReturnValue = LookupNull();
    // QDialog::reject directly, because the reject override calls ExitClick and would come back
    // here.
    QDialog::reject();
}

void LookupWindow::reject()
{
    // Esc arrives here, so it also hands back LookupNull.
    ExitClick();
}

void LookupWindow::NewClick()
{
    // ReturnValue is left untouched, so ShowLookup receives the invalid QVariant it reads as
    // "جديد"; with no main window the command has a null target.
    SendKeyCommand(LookupCommandTarget(), FormLink + u"_new"_qs);
    // The base reject, not the override, so ExitClick does not overwrite ReturnValue with null.
    QDialog::reject();
}

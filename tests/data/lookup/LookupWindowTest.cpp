// The lookup window over the delivered popup row of bank_code and over rows
// of a test's own, driven with keys and clicks while ShowLookup runs it.

#include "LookupFixture.h"

#include "data/lookup/LookupList.h"
#include "desktop/KeyCommandEvent.h"
#include "desktop/KeyboardLayout.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/lookup/LookupCriteriaEditor.h"
#include "ui/kit/lookup/ShowLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The bank codes the grid lists, top to bottom, reading every page.
QList<qint64> listedCodes(LookupWindow &window, int field = 0)
{
    DataGrid *grid = window.grid();
    // Fetches every page through the base model interface, with an invalid parent for the top
    // level.
    while (grid->model()->canFetchMore({}))
        grid->model()->fetchMore({});
    QList<qint64> codes;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        codes.append(grid->model()->index(row, field).data(GridTableModel::StoredValueRole).toLongLong());
    return codes;
}

// Types `text` into `widget` key by key, as a Persian keyboard sends it.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The key code is 0, so the widget can act only on the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void clickRowOf(LookupWindow &window, qint64 code)
{
    DataGrid *grid = window.grid();
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        // Matches the code in column 0 but clicks the centre of the row's column 1 cell; only rows
        // already fetched are searched.
        const QModelIndex index = grid->model()->index(row, 1);
        if (grid->model()->index(row, 0).data(GridTableModel::StoredValueRole).toLongLong() == code) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            return;
        }
    }
    ADD_FAILURE() << "no row of bank " << code;
}

// A stand-in for the program's main window, which receives the key name of
// "جديد" and takes no action on it.
class MainWindowStandIn : public QWidget
{
public:
    MainWindowStandIn() { setObjectName(u"frmMain"_qs); }
    QStringList keyNames;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == KeyCommandEvent::eventType()) {
            keyNames.append(static_cast<KeyCommandEvent *>(event)->keyName());
            // Records the key name and returns true, so the event goes no further.
            return true;
        }
        return QWidget::event(event);
    }
};

} // namespace

class LookupWindowTest : public LookupFixture
{
};

TEST_F(LookupWindowTest, TheDeliveredBankLookupListsActiveBanksRightToLeftAndReturnsTheChosenCode)
{
    // Preset to 99 so the final check shows that the chosen code replaced it.
    QVariant result = 99;
    // Scheduled before ShowLookup, which blocks in its modal loop until the callback closes the
    // window.
    whenShown([](LookupWindow &window) {
        EXPECT_EQ(window.windowTitle(), u"انتخاب بانک"_qs);
        // The inactive bank 2 is left out.
        EXPECT_EQ(listedCodes(window), (QList<qint64>{1, 3, 7, 8, 9}));
        // Select-list order from the right edge: bank_code, then bank_name.
        DataGrid *grid = window.grid();
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), u"کد بانک"_qs);
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"نام بانک"_qs);
        EXPECT_GT(grid->columnViewportPosition(0), grid->columnViewportPosition(1));
        // The widths text "90,300" of the row, fitted with the filler
        // column into the window.
        EXPECT_NEAR(grid->columnWidth(0), 90, 5);
        EXPECT_NEAR(grid->columnWidth(1), 300, 15);
        // The search starts on bank_name (default_search_column 2) in the box.
        EXPECT_EQ(window.searchColumnLabel()->text(), u"در نام بانک"_qs);
        EXPECT_TRUE(window.focusWidget() == window.searchBox());
        clickRowOf(window, 7);
        QTest::mouseClick(window.selectButton(), Qt::LeftButton);
    });
    // Returns only once the callback has chosen code 7 and pressed select.
    ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(result.toLongLong(), 7);
    EXPECT_FALSE(IsLookupNull(result));
    EXPECT_FALSE(IsLookupEmpty(result));
}

TEST_F(LookupWindowTest, EachWayOutGivesItsValue)
{
    // Lives across all the cases so it collects every key name sent to it.
    MainWindowStandIn mainWindow;
    const struct
    {
        const char *how;
        std::function<void(LookupWindow &)> act;
        QVariant expected;
    } cases[] = {
        {"typing a name and Enter",
         [](LookupWindow &window) {
             // The typed text narrows the list to a single name, and Enter returns its code.
             typeText(window.searchBox(), u"صادر"_qs);
             QTest::keyClick(window.searchBox(), Qt::Key_Return);
         },
         qint64(3)},
        {"a double-click on a cell",
         [](LookupWindow &window) {
             DataGrid *grid = window.grid();
             // In the list 1, 3, 7, … row 2 holds code 7; the single click comes before the
             // double-click at the same point.
             const QPoint at = grid->visualRect(grid->model()->index(2, 1)).center();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
         },
         qint64(7)},
        {"Enter in the grid",
         [](LookupWindow &window) {
             window.grid()->setFocus();
             // Down moves from the first row to the second, code 3, and Enter selects it.
             QTest::keyClick(window.grid(), Qt::Key_Down);
             QTest::keyClick(window.grid(), Qt::Key_Return);
         },
         qint64(3)},
        {"exit", [](LookupWindow &window) { QTest::mouseClick(window.exitButton(), Qt::LeftButton); }, LookupNull()},
        {"Esc", [](LookupWindow &window) { QTest::keyClick(window.searchBox(), Qt::Key_Escape); }, LookupNull()},
        {"select in an empty list",
         [](LookupWindow &window) {
             typeText(window.searchBox(), u"هيچ"_qs);
             QTest::mouseClick(window.selectButton(), Qt::LeftButton);
         },
         LookupNull()},
        {"new", [](LookupWindow &window) { QTest::mouseClick(window.newButton(), Qt::LeftButton); }, QVariant()},
    };
    for (const auto &c : cases) {
        // Preset to text so every case has to replace or clear it.
        QVariant result = u"before"_qs;
        whenShown(c.act);
        ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
        EXPECT_EQ(IsLookupNull(result), IsLookupNull(c.expected)) << c.how;
        EXPECT_EQ(IsLookupEmpty(result), IsLookupEmpty(c.expected)) << c.how;
        // Only a real code is compared as a number; the null and empty outcomes are told apart by
        // the two predicates above.
        if (!IsLookupNull(c.expected) && !IsLookupEmpty(c.expected)) {
            EXPECT_EQ(result.toLongLong(), c.expected.toLongLong()) << c.how;
        }
    }
    // Only "new" told the main window, with the row's form_link.
    EXPECT_EQ(mainWindow.keyNames, QStringList{u"frmBank_new"_qs});
}

TEST_F(LookupWindowTest, TypingFiltersTheSearchColumnAndShowsKehehInTheConditionText)
{
    QVariant result;
    whenShown([](LookupWindow &window) {
        typeText(window.searchBox(), u"ملت"_qs);
        // The engine's own "like" would take صادرات and تجارت for ملت.
        EXPECT_EQ(listedCodes(window), (QList<qint64>{1}));
        EXPECT_EQ(window.conditionText(), u"نام بانک مانند %ملت%"_qs);

        // Clearing the box lifts the filter, and the pattern becomes %%.
        window.searchBox()->clear();
        EXPECT_EQ(listedCodes(window), (QList<qint64>{1, 3, 7, 8, 9}));
        EXPECT_EQ(window.conditionText(), u"نام بانک مانند %%"_qs);

        // An Arabic kaf filters as typed (the names hold keheh); only the
        // condition text shows keheh.
        typeText(window.searchBox(), u"ك"_qs);
        // The stored names hold keheh, so an Arabic kaf matches none of them.
        EXPECT_EQ(listedCodes(window), QList<qint64>{});
        EXPECT_EQ(window.conditionText(), u"نام بانک مانند %ک%"_qs);
        window.searchBox()->clear();
        typeText(window.searchBox(), u"ک"_qs);
        // The names of banks 8 and 9 hold keheh.
        EXPECT_EQ(listedCodes(window), (QList<qint64>{8, 9}));

        // A click on the code's header searches the codes.
        DataGrid *grid = window.grid();
        // A click 10 px inside column 0's header switches the search to the codes and puts focus
        // back in the box.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->columnViewportPosition(0) + 10, 5));
        EXPECT_EQ(window.searchColumnLabel()->text(), u"در کد بانک"_qs);
        EXPECT_TRUE(window.focusWidget() == window.searchBox());
        window.searchBox()->clear();
        typeText(window.searchBox(), u"7"_qs);
        // Among 1, 3, 7, 8 and 9 only 7 contains the digit 7.
        EXPECT_EQ(listedCodes(window), (QList<qint64>{7}));
        EXPECT_EQ(window.conditionText(), u"کد بانک مانند %7%"_qs);
        QTest::keyClick(window.searchBox(), Qt::Key_Escape);
    });
    ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(LookupWindowTest, ANameColumnSwitchesTheKeyboardToPersianAndACodeColumnLeavesIt)
{
    QVariant result;
    whenShown([](LookupWindow &window) {
        DataGrid *grid = window.grid();
        const auto clickHeader = [grid](int column) {
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->columnViewportPosition(column) + 10, 5));
        };
        // Starts in the non-Persian layout so the switch can be seen: the code column leaves the
        // layout alone and the name column turns Persian on.
        Lang().setFarsiLang(false);
        clickHeader(0);
        EXPECT_FALSE(Lang().FarsiLang());
        clickHeader(1);
        EXPECT_TRUE(Lang().FarsiLang());
        QTest::mouseClick(window.exitButton(), Qt::LeftButton);
    });
    ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(LookupWindowTest, TheCriteriaEditorFiltersWithTwoConditionsJoinedByAndOrOr)
{
    const struct
    {
        const char *join;
        int joinIndex;
        QList<qint64> codes;
    } cases[] = {
        // code >= 3 and the name contains "ت": 3, 7 (صادرات, تجارت)
        {"and", 0, {3, 7}},
        // code >= 8 or the name contains "ت": 1, 3, 7, 8, 9
        {"or", 1, {1, 3, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        QVariant result;
        whenShown([&c](LookupWindow &window) {
            // The advanced search toggle shows both the criteria editor and its filter bar.
            QTest::mouseClick(window.advancedSearch(), Qt::LeftButton);
            ASSERT_TRUE(window.criteriaEditor()->isVisible());
            ASSERT_TRUE(window.filterBar()->isVisible());
            LookupCriteriaEditor *editor = window.criteriaEditor();
            auto *add = editor->findChild<QPushButton *>(u"btnAddCondition"_qs);
            // Each click adds one condition row, whose widget is named "condition".
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(add, Qt::LeftButton);
            const auto rows = editor->findChildren<QWidget *>(u"condition"_qs);
            ASSERT_EQ(rows.size(), 2);
            const auto fill = [](QWidget *row, int column, const QString &op, const QString &value) {
                row->findChild<QComboBox *>(u"cmbColumn"_qs)->setCurrentIndex(column);
                auto *operators = row->findChild<QComboBox *>(u"cmbOperator"_qs);
                // The operator is picked by its shown text, not by its position in the list.
                operators->setCurrentIndex(operators->findText(op));
                typeText(row->findChild<QLineEdit *>(u"edtValue"_qs), value);
            };
            fill(rows[0], 0, u">="_qs, c.joinIndex == 0 ? u"3"_qs : u"8"_qs);
            fill(rows[1], 1, u"شامل"_qs, u"ت"_qs);
            // Join index 0 is and; index 1 is or.
            editor->findChild<QComboBox *>(u"cmbJoin"_qs)->setCurrentIndex(c.joinIndex);
            QTest::mouseClick(window.filterBar()->findChild<QPushButton *>(u"btnFilter"_qs), Qt::LeftButton);
            EXPECT_EQ(listedCodes(window), c.codes) << c.join;
            const QString joined = c.joinIndex == 0 ? u" و "_qs : u" يا "_qs;
            EXPECT_EQ(window.filterBar()->findChild<QLabel *>(u"lblFilterText"_qs)->text(),
                      u"«کد بانک >= "_qs + (c.joinIndex == 0 ? u"3"_qs : u"8"_qs) + u"»"_qs + joined
                          + u"«نام بانک شامل ت»"_qs);
            // Removing the filter lists every bank again.
            QTest::mouseClick(window.filterBar()->findChild<QPushButton *>(u"btnRemoveFilter"_qs), Qt::LeftButton);
            EXPECT_EQ(listedCodes(window), (QList<qint64>{1, 3, 7, 8, 9}));
            // Unticked, the editor and its bar go.
            QTest::mouseClick(window.advancedSearch(), Qt::LeftButton);
            EXPECT_FALSE(window.criteriaEditor()->isVisible());
            EXPECT_FALSE(window.filterBar()->isVisible());
            QTest::mouseClick(window.exitButton(), Qt::LeftButton);
        });
        ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
    }
    EXPECT_EQ(windowsShown, 2);
}

TEST_F(LookupWindowTest, CriteriaOperatorsCompareCodesAsNumbersAndNamesAsText)
{
    const struct
    {
        LookupCondition condition;
        QList<qint64> codes;
    } cases[] = {
        {{0, LookupOperator::Equal, u"7"_qs}, {7}},
        {{0, LookupOperator::NotEqual, u"7"_qs}, {1, 3, 8, 9}},
        {{0, LookupOperator::Less, u"7"_qs}, {1, 3}},
        {{0, LookupOperator::Greater, u"7"_qs}, {8, 9}},
        {{0, LookupOperator::LessOrEqual, u"7"_qs}, {1, 3, 7}},
        {{0, LookupOperator::GreaterOrEqual, u"10"_qs}, {}},
        {{1, LookupOperator::Equal, u"ملت"_qs}, {1}},
        {{1, LookupOperator::StartsWith, u"م"_qs}, {1, 9}},
        {{1, LookupOperator::Contains, u"ر"_qs}, {3, 7, 8}},
        {{1, LookupOperator::IsEmpty, {}}, {}},
    };
    QVariant result;
    // A single window runs every case; clear removes the previous condition so that conditions do
    // not pile up.
    whenShown([&cases, this](LookupWindow &window) {
        for (const auto &c : cases) {
            window.criteriaEditor()->clear();
            window.criteriaEditor()->addCondition(c.condition.field, c.condition.op, c.condition.value);
            window.FilterClick();
            EXPECT_EQ(listedCodes(window), c.codes)
                << LookupOperatorText(c.condition.op).toStdString() << " " << c.condition.value.toStdString();
        }
        // A word compared with the codes: no code on the file; the server
        // refuses the comparison, and the user is told while the window and
        // its list stay.
        window.criteriaEditor()->clear();
        window.criteriaEditor()->addCondition(0, LookupOperator::Equal, u"ملت"_qs);
        // Queues the answer for the error dialog so it does not block the test.
        MsgDlgTesting::setNextAnswer(mrOk);
        window.FilterClick();
        const qsizetype told = MsgDlgTesting::takeShownMessages().size() + plainMessages.size();
        plainMessages.clear();
        // The server refuses the comparison and shows one message; the file engine raises none and
        // just lists nothing.
        EXPECT_EQ(told, TestDatabaseFolder::OnServer() ? 1 : 0);
        if (!TestDatabaseFolder::OnServer())
            EXPECT_EQ(listedCodes(window), QList<qint64>{});
        window.ExitClick();
    });
    ShowLookup(u"bank_code"_qs, u"*"_qs, result, QVariant());
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(LookupWindowTest, AParameterCountThatDoesNotMatchShowsItsMessageAndNoWindow)
{
    // This popup row's query takes two named parameters, :low and :high.
    dm.Connection().execute(
        u"insert into popup (field_name, form_name, popup_sql, default_column, default_search_column) values "
        "('bank_code', 'frmRange', 'select bank_code, bank_name from bank where bank_code between :low and :high', 1, 2)"_qs);
    // The guard closes any window that shows, so a wrong ShowLookup cannot hang; none should show.
    QTimer *guard = whenShown([](LookupWindow &window) { window.ExitClick(); });
    // Neither one nor three values matches the query's two parameters.
    for (const QVariant &parameters : {QVariant(QVariantList{1}), QVariant(QVariantList{1, 2, 3})}) {
        MsgDlgTesting::setNextAnswer(mrOk);
        QVariant result = 5;
        ShowLookup(u"bank_code"_qs, u"frmRange"_qs, result, parameters);
        // The result keeps its value.
        EXPECT_EQ(result, QVariant(5));
        const auto shown = MsgDlgTesting::takeShownMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, u"تعداد پارامترهاي ورودي با تعداد پارامترهاي مورد نياز متفاوت است"_qs);
    }
    QApplication::processEvents();
    // processEvents lets pending timeouts run before the guard is deleted, which stops its
    // polling.
    delete guard;
    EXPECT_EQ(windowsShown, 0);

    // The right number lists the range; a single value goes to the first
    // parameter (the second stays null, so nothing is between).
    QVariant result;
    whenShown([](LookupWindow &window) {
        // This query has no active filter, so the inactive bank 2 is listed with 3 and 7.
        EXPECT_EQ(listedCodes(window), (QList<qint64>{2, 3, 7}));
        window.ExitClick();
    });
    ShowLookup(u"bank_code"_qs, u"frmRange"_qs, result, QVariantList{2, 7});
    whenShown([](LookupWindow &window) {
        EXPECT_EQ(listedCodes(window), QList<qint64>{});
        window.ExitClick();
    });
    ShowLookup(u"bank_code"_qs, u"frmRange"_qs, result, 2);
    EXPECT_EQ(windowsShown, 2);
}

TEST_F(LookupWindowTest, NoDefinitionSaysSoAndKeepsTheResult)
{
    QVariant result = 5;
    // cheque_no has no popup row: a plain message is shown, no window opens and the result is left
    // alone.
    ShowLookup(u"cheque_no"_qs, u"*"_qs, result, QVariant());
    EXPECT_EQ(result, QVariant(5));
    EXPECT_EQ(plainMessages, QStringList{u"براي فيلد مورد نظر منوي انتخابي تعريف نشده است"_qs});
}

TEST_F(LookupWindowTest, AThreeFieldQueryKeepsItsOrderAndReturnsItsDefaultColumn)
{
    // The query's own order (by name, descending) is the list's order;
    // default_column 3 returns the third field, the search starts on the
    // last field when default_search_column is beyond the list.
    dm.Connection().execute(
        u"insert into popup (field_name, form_name, popup_sql, default_column, default_search_column, "
        "auto_width, column_widths) values ('bank_code', 'frmThree', "
        "'select bank_name, active, bank_code * 10 as ten_times from bank order by bank_name desc;', 3, 9, 0, '')"_qs);
    QVariant result;
    whenShown([](LookupWindow &window) {
        // The field names follow the query's select list.
        EXPECT_EQ(window.list()->fieldNames(), (QStringList{u"bank_name"_qs, u"active"_qs, u"ten_times"_qs}));
        // The engine orders the names as stored: the file by their code page
        // bytes, in which the Persian letters come before the Arabic ones,
        // the server by their code points, in which they come after.
        const QList<qint64> expected = TestDatabaseFolder::OnServer() ? QList<qint64>{80, 20, 10, 90, 30, 70}
                                                                      : QList<qint64>{20, 10, 90, 30, 70, 80};
        EXPECT_EQ(listedCodes(window, 2), expected);
        DataGrid *grid = window.grid();
        EXPECT_GT(grid->columnViewportPosition(0), grid->columnViewportPosition(1));
        EXPECT_GT(grid->columnViewportPosition(1), grid->columnViewportPosition(2));
        EXPECT_EQ(window.searchColumnLabel()->text(), u"در ten_times"_qs);
        // Of 10, 20, 30, 70, 80 and 90 only 80 contains 8; Enter returns that row's third field,
        // as default_column 3 asks.
        typeText(window.searchBox(), u"8"_qs);
        QTest::keyClick(window.searchBox(), Qt::Key_Return);
    });
    ShowLookup(u"bank_code"_qs, u"frmThree"_qs, result, QVariant());
    EXPECT_EQ(result.toLongLong(), 80);
}

TEST_F(LookupWindowTest, BrokenDefinitionsFailWithTheirErrorAndReturnNothing)
{
    const struct
    {
        const char *what;
        QString sql;
        int defaultSearchColumn;
        QString widths;
    } cases[] = {
        {"a query the engine refuses", u"select bank_code from no_such_table"_qs, 1, QString()},
        {"a width with a point", u"select bank_code, bank_name from bank"_qs, 1, u"80.5,200"_qs},
        {"search column 0", u"select bank_code, bank_name from bank"_qs, 0, QString()},
    };
    QTimer *guard = whenShown([](LookupWindow &window) { window.ExitClick(); });
    int n = 0;
    for (const auto &c : cases) {
        const QString form = u"frmBroken"_qs + QString::number(++n);
        SqlQuery insert(dm.Connection());
        // The values are bound, so the broken queries and widths are stored exactly as written.
        insert.prepare(
            u"insert into popup (field_name, form_name, popup_sql, default_column, "
            "default_search_column, column_widths) values ('bank_code', :form, :sql, 1, :search, :widths)"_qs);
        insert.bindValue(u":form"_qs, form);
        insert.bindValue(u":sql"_qs, c.sql);
        insert.bindValue(u":search"_qs, c.defaultSearchColumn);
        insert.bindValue(u":widths"_qs, c.widths);
        insert.exec();
        QVariant result = 5;
        // Each broken definition throws UserError out of ShowLookup before any window shows, and
        // the result keeps its value.
        EXPECT_THROW(ShowLookup(u"bank_code"_qs, form, result, QVariant()), UserError) << c.what;
        EXPECT_EQ(result, QVariant(5)) << c.what;
    }
    QApplication::processEvents();
    delete guard;
    EXPECT_EQ(windowsShown, 0);
    // No copy of a list is left behind.
    SqlQuery tables(dm.Connection());
    // Lists are copied into temporary tables named lookup_list_…; the server keeps them in pg_temp
    // schemas and the file engine in temp.sqlite_master, and none may be left after the failures.
    tables.prepare(dm.Connection().isServer()
                       ? u"select count(*) from pg_tables where schemaname like 'pg_temp%' and tablename like 'lookup_list_%'"_qs
                       : u"select count(*) from temp.sqlite_master where name like 'lookup_list_%'"_qs);
    ASSERT_TRUE(tables.next());
    EXPECT_EQ(tables.value(0).toInt(), 0);
}

#pragma once

#include "data/grid/GridColumn.h"
#include "data/register/RegisterModeMachine.h"
#include "ui/kit/hosting/HostedWindow.h"

#include <QHash>
#include <QMap>
#include <QVariantMap>

#include <functional>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QGridLayout;
class QStackedWidget;
class QToolButton;
class DataGrid;
class KeyCommandReceiver;

// One toolbar button of a register: its command, caption, whether it shows
// (the print button is hidden; Ctrl+P still prints) and its tooltip, a text
// only (the keys that act are the window's key handler's).
struct RegisterButton
{
    RegisterCommand command;
    QString caption;
    bool visible = true;
    QString tooltip = {};
};

// The toolbar of a plain register: new, edit, delete, save, cancel, a hidden
// print (Ctrl+P still prints), the spreadsheet export, help and exit.
QList<RegisterButton> PlainRegisterToolbar();

// What a register window is made of, declared once by the register:
//
//   RegisterDeclaration bank;
//   bank.caption = u"بانک"_qs;          bank.table = u"bank"_qs;
//   bank.keyField = u"bank_code"_qs;     bank.list = bankGridSource;
//   bank.modes = BankRegisterModes();    bank.toolbar = {...};
//   bank.exportTitle = u"بانک"_qs;       bank.helpTopic = u"bank"_qs;
struct RegisterDeclaration
{
    QString caption;
    QString table;
    QString keyField;
    GridSource list;
    RegisterModeTable modes;
    QList<RegisterButton> toolbar;
    QString exportTitle;
    QString helpTopic;
    // The table carries add_user/add_date and chg_user/chg_date.
    bool audited = true;
    // A save runs its checks and its write in one transaction, rolled back
    // on any failure, and its errors show in the information box (ShowMsg)
    // rather than the plain error box.
    bool saveInTransaction = false;
};

// The row being inserted or edited: every column of the table by name, and
// the values it had when the editing began.
struct RegisterRow
{
    QVariantMap values;
    QVariantMap original;
    bool inserting = false;

    bool isModified() const { return inserting || values != original; }
    QVariant value(const QString &field) const { return values.value(field); }
    void setValue(const QString &field, const QVariant &value) { values.insert(field, value); }
};

// The base of the register windows (banks, cheque definitions, issued
// cheques): a list page and an edit page with hidden tabs, the mode machine
// with its fixed table of button states, defaults on insert, checks before
// saving, the audit columns, delete with its question, the close query with
// Yes/No/Cancel, the key names of the main window replayed onto the window's
// own key handler, and every command's errors shown in the plain error box.
// A register supplies its declaration, its edit page and its rules.
class RegisterWindow : public HostedWindow
{
    Q_OBJECT

public:
    ~RegisterWindow() override;

    QChar mode() const { return m_modes.mode(); }
    int currentPage() const;
    DataGrid *grid() const { return m_grid; }
    QWidget *toolbar() const { return m_toolbar; }
    QToolButton *button(RegisterCommand command) const { return m_buttons.value(command); }
    const RegisterRow &row() const { return m_row; }
    bool isEditingRow() const { return m_editing; }
    QString helpTopic() const override { return m_declaration.helpTopic; }

    // The toolbar's commands.
    void NewClick();
    void EditClick();
    void DeleteClick();
    void SaveClick();
    void CancelClick();
    void PrintClick();
    void ExcelClick();
    void HelpClick();
    void ExitClick();

    // Records the mode and shows its page and button states; "i" appends a
    // row, "e" puts the current row into editing.
    void SetFormMode(QChar letter);
    // The window's key handler; the key names of the main window arrive here.
    void FormKeyDown(QKeyEvent *key);

protected:
    RegisterWindow(RegisterDeclaration declaration, QWidget *parent = nullptr);

    // The page the register puts its editors on, in its constructor
    // (bindText/bindFlag tie them to fields).
    QWidget *editPage() const { return m_editPage; }
    // A page of the register's own after the list and edit pages (the
    // definitions window's designer page); its index.
    int addPage(QWidget *page);
    // A bar of the register's own above the list (a filter), on the list page.
    void addListBar(QWidget *bar);
    // A line of the register's own under the list and its footer.
    void addListFooter(QWidget *line);
    void showPage(int index);
    // The receiver of the main window's key names; a register that hosts a
    // window hands names on through it.
    KeyCommandReceiver *keyReceiver() const { return m_keyReceiver; }
    // Reads the list again, keeping the current row.
    void refreshList();

    // The red star beside a box that must be filled, on the edit page.
    QLabel *requiredMark() const;
    // One line of an edit page laid out in a grid: the caption in column 0,
    // the editor in column 1 and, for a box that must be filled, the star in
    // column 2.
    void addEditorRow(QGridLayout *layout, int row, const QString &caption, QWidget *editor, bool required) const;
    // A check of BeforePost that fails: its message, the focus on the box
    // to mend; false, for BeforePost to return.
    static bool refuseSave(const QString &message, QWidget *box);

    // The editor that takes the focus when a row is appended or edited.
    virtual QWidget *firstEditor() const = 0;
    // New-row values (the audit columns are set by the base before).
    virtual void AfterInsert(RegisterRow &) { }
    // Checks and values before every save; false stops the save (the check
    // has shown its own message and placed the focus).
    virtual bool BeforePost(RegisterRow &) { return true; }
    // After the row is written, in the same transaction when the register
    // saves in one (what the row's save writes elsewhere); a throw undoes it.
    virtual void AfterWrite(const RegisterRow &) { }
    // Checks and writes the edited row, after the audit columns are set and
    // in the save's transaction when there is one: BeforePost, the changed
    // columns written, then AfterWrite. A register whose rows a service of
    // the logic writes hands the row to it here instead. False stops the
    // save (the refusal shown, the focus placed).
    virtual bool SaveRow(RegisterRow &row);
    // Whether the current row may be deleted; false after its message.
    virtual bool CanDelete(const QVariantMap &) { return true; }
    // The question asked before deleting the current row.
    virtual QString DeleteQuestion(const QVariantMap &current) const = 0;
    // The print command (Ctrl+P).
    virtual void Print() { }

    void FormShow() override;
    void FormReturn() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Ties an editor to a field of the edited row: what is typed or ticked is
    // written into the row at once (a flag as 1 or 0, or 0 and 1 when the box
    // says the opposite of the field, as "without date" does).
    void bindText(QLineEdit *editor, const QString &field);
    void bindText(QPlainTextEdit *editor, const QString &field);
    void bindFlag(QCheckBox *editor, const QString &field, bool inverted = false);
    // A date field of eight digits yyyymmdd, shown and typed as yyyy/mm/dd;
    // an empty box is the empty text.
    void bindDate(QLineEdit *editor, const QString &field);
    // An amount, shown grouped by threes (1,500,000) once the box is left; the
    // row holds the number, or null while the box is empty.
    void bindAmount(QLineEdit *editor, const QString &field);
    // A choice among the box's items, the field holding the chosen item's
    // data; the first item stands for a value no item has (a null one).
    // `refill`, when given, fills the items again before a row is shown.
    void bindChoice(QComboBox *editor, const QString &field, std::function<void()> refill = {});
    // A field the page shows but does not edit (a label): `show` is called
    // with its value whenever a row is shown.
    void bindDisplay(const QString &field, std::function<void(const QVariant &)> show);
    // Shows the row's values in the bound editors again.
    void showRow();
    // True while showRow fills the editors (their change signals then are
    // not the user's).
    bool isShowingRow() const { return m_showingRow; }

    RegisterRow &editedRow() { return m_row; }
    // Every column of the current list row, read from the table.
    QVariantMap currentRecord() const;
    // Writes the edited row (BeforePost first); false when a check stopped it
    // or the database refused it (shown in the plain error box), the row
    // still open.
    bool Post();
    void CancelRow();

private:
    void buildToolbar(QWidget *bar);
    void applyButtonStates();
    void appendRow();
    void editCurrentRow();
    void reloadList(const QVariant &key = {});
    void run(void (RegisterWindow::*command)());

    RegisterDeclaration m_declaration;
    RegisterModeMachine m_modes;
    QWidget *m_toolbar = nullptr;
    KeyCommandReceiver *m_keyReceiver = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_listPage = nullptr;
    QWidget *m_editPage = nullptr;
    DataGrid *m_grid = nullptr;
    QMap<RegisterCommand, QToolButton *> m_buttons;
    // How each bound editor shows its field's value.
    QList<std::pair<QString, std::function<void(const QVariant &)>>> m_bindings;
    RegisterRow m_row;
    bool m_editing = false;
    bool m_showingRow = false;
};

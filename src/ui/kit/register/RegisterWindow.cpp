/*
 * Builds the shared register window: a toolbar made from the declaration, and a stacked widget
 * whose list page holds the grid and whose edit page holds the editors a subclass adds.
 * SetFormMode takes the page, focus and row step from the mode table, then enables the buttons.
 * bind* calls tie editors to fields of m_row: showRow fills them while m_showingRow is set, and
 * their change signals write back only while a row is being edited. Post saves m_row through the
 * BeforePost and AfterWrite hooks, and toolbar commands and keys run under RunShowingErrors.
 */
#include "RegisterWindow.h"

#include "data/DataModule.h"
#include "data/register/RegisterRowWrite.h"
#include "desktop/HelpTopics.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/ErrorText.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/AmountBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/grid/GridOperations.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QList<RegisterButton> PlainRegisterToolbar()
{
    using C = RegisterCommand;
    return {
        {C::New, u"جديد"_qs},    {C::Edit, u"ويرايش"_qs},   {C::Delete, u"حذف"_qs},
        {C::Save, u"ذخيره"_qs},  {C::Cancel, u"انصراف"_qs}, {C::Print, u"چاپ"_qs, false},
        {C::Excel, u"Excel"_qs}, {C::Help, u"راهنما"_qs},   {C::Exit, u"خروج"_qs},
    };
}

RegisterWindow::RegisterWindow(RegisterDeclaration declaration, QWidget *parent)
    : HostedWindow(parent)
    , m_declaration(std::move(declaration))
    , m_modes(m_declaration.modes)
{
    setWindowTitle(m_declaration.caption);
    setLayoutDirection(Qt::RightToLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(u"RzToolbar1"_qs);
    buildToolbar(m_toolbar);
    layout->addWidget(m_toolbar);

    // Two pages whose tabs are hidden: the window's commands switch them.
    m_pages = new QStackedWidget(this);
    m_grid = new DataGrid(m_declaration.list, m_pages);
    m_grid->setObjectName(u"cxGrid1"_qs);
    // The columns fill the window at every resize (FitGridColumns).
    m_grid->setFitToWidth(true);
    m_editPage = new QWidget(m_pages);
    m_editPage->setObjectName(u"editPage"_qs);
    // The list page: the grid, under the register's own bar when it has one.
    m_listPage = new QWidget(m_pages);
    m_listPage->setObjectName(u"listPage"_qs);
    auto *listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // The grid was created on the stack and moves here, into the list page's layout, below any bar
    // addListBar inserts later.
    m_grid->setParent(m_listPage);
    listLayout->addWidget(m_grid, 1);
    // The two pages sit at the fixed kRegisterListPage and kRegisterEditPage positions that the
    // mode table's page numbers and FormKeyDown rely on; pages from addPage come after them.
    m_pages->insertWidget(kRegisterListPage, m_listPage);
    m_pages->insertWidget(kRegisterEditPage, m_editPage);
    layout->addWidget(m_pages, 1);

    // Key commands from the main window reach FormKeyDown here, the same method keyPressEvent
    // calls for keys typed into the window.
    m_keyReceiver = new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::buildToolbar(QWidget *bar)
{
    // The selector names only the bar itself, so the gradient does not reach the tool buttons;
    // WA_StyledBackground makes a plain QWidget paint it.
    bar->setStyleSheet(u"QWidget#RzToolbar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #f4f7fc, stop:1 #d6e2f3); border-bottom: 1px solid #9db4da; }"_qs);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    for (const RegisterButton &declared : std::as_const(m_declaration.toolbar)) {
        auto *button = new QToolButton(bar);
        button->setText(declared.caption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        button->setMinimumSize(64, 30);
        // The keyboard stays in the list or the editors.
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(declared.visible);
        button->setToolTip(declared.tooltip);
        // The map from command to button is what applyButtonStates walks to enable buttons for
        // each mode.
        m_buttons.insert(declared.command, button);
        layout->addWidget(button);
        void (RegisterWindow::*command)() = nullptr;
        switch (declared.command) {
        case RegisterCommand::New:
            command = &RegisterWindow::NewClick;
            break;
        case RegisterCommand::Edit:
            command = &RegisterWindow::EditClick;
            break;
        case RegisterCommand::Delete:
            command = &RegisterWindow::DeleteClick;
            break;
        case RegisterCommand::Save:
            command = &RegisterWindow::SaveClick;
            break;
        case RegisterCommand::Cancel:
            command = &RegisterWindow::CancelClick;
            break;
        case RegisterCommand::Print:
            command = &RegisterWindow::PrintClick;
            break;
        case RegisterCommand::Excel:
            command = &RegisterWindow::ExcelClick;
            break;
        case RegisterCommand::Help:
            command = &RegisterWindow::HelpClick;
            break;
        case RegisterCommand::Exit:
            command = &RegisterWindow::ExitClick;
            break;
        default:
            break;
        }
        // A command with no method here still gets a button and takes part in enabling, but a
        // click does nothing.
        if (command)
            connect(button, &QToolButton::clicked, this, [this, command] { run(command); });
    }
    layout->addStretch(1);
}

void RegisterWindow::run(void (RegisterWindow::*command)())
{
    // Any error a command lets escape shows its message, and the window stays as it was.
    RunShowingErrors([&] { (this->*command)(); });
}

int RegisterWindow::currentPage() const
{
    return m_pages->currentIndex();
}

QLabel *RegisterWindow::requiredMark() const
{
    // A new label on the edit page at each call; the caller's layout takes it.
    auto *mark = new QLabel(u"*"_qs, m_editPage);
    mark->setStyleSheet(u"color: red; font-weight: bold;"_qs);
    return mark;
}

void RegisterWindow::addEditorRow(QGridLayout *layout, int row, const QString &caption, QWidget *editor,
                                  bool required) const
{
    layout->addWidget(new QLabel(caption, m_editPage), row, 0);
    layout->addWidget(editor, row, 1);
    if (required)
        layout->addWidget(requiredMark(), row, 2);
}

bool RegisterWindow::refuseSave(const QString &message, QWidget *box)
{
    ShowMsg(message);
    // Returns false so BeforePost can answer with this call; focus goes to the box the message is
    // about.
    box->setFocus();
    return false;
}

int RegisterWindow::addPage(QWidget *page)
{
    return m_pages->addWidget(page);
}

void RegisterWindow::addListBar(QWidget *bar)
{
    bar->setParent(m_listPage);
    // Inserted at position 0, above the grid, in the QVBoxLayout the constructor gave the list
    // page.
    static_cast<QVBoxLayout *>(m_listPage->layout())->insertWidget(0, bar);
}

void RegisterWindow::addListFooter(QWidget *line)
{
    line->setParent(m_listPage);
    // Appended, so the line sits below the grid.
    static_cast<QVBoxLayout *>(m_listPage->layout())->addWidget(line);
}

void RegisterWindow::showPage(int index)
{
    m_pages->setCurrentIndex(index);
}

void RegisterWindow::refreshList()
{
    // Reloads and selects again the row that was current, by its key.
    reloadList(m_grid->currentKey());
}

void RegisterWindow::FormShow()
{
    // No key is passed, so nothing is selected again; the first row is selected below.
    reloadList();
    SetFormMode(u'g');
    // The incremental search starts in the key's column (the code).
    qsizetype keyColumn = 0;
    // The last column whose field is the key field wins; without one the search starts in column
    // 0.
    for (qsizetype i = 0; i < m_declaration.list.columns.size(); ++i) {
        if (m_declaration.list.columns[i].field == m_declaration.keyField)
            keyColumn = i;
    }
    if (m_grid->model()->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, int(keyColumn)));
    m_grid->setFocus();
}

void RegisterWindow::FormReturn()
{
    // On a shared server others add and change rows meanwhile; the file has
    // no other writer while the program runs. A row being edited is left as
    // it is: its save finds out whether another user changed it.
    if (DM->Connection().isServer() && m_modes.mode() == u'g')
        RunShowingErrors([&] { refreshList(); });
}

void RegisterWindow::reloadList(const QVariant &key)
{
    m_grid->reload();
    // An invalid key leaves the selection where the reload put it.
    if (key.isValid())
        m_grid->setCurrentKey(key);
}

void RegisterWindow::SetFormMode(QChar letter)
{
    // The letters used here are 'g' after the show step, save and cancel, 'i' for new and 'e' for
    // edit.
    const RegisterModeRow &step = m_modes.SetFormMode(letter);
    m_pages->setCurrentIndex(step.page);
    // Focus moves after the page switch, so the editor is on screen, and before the row step fills
    // the editors.
    if (step.focusEditor && firstEditor())
        firstEditor()->setFocus();
    if (step.row == RegisterRowStep::Append)
        appendRow();
    else if (step.row == RegisterRowStep::Edit)
        editCurrentRow();
    // Buttons are enabled last, from the mode just set.
    applyButtonStates();
}

void RegisterWindow::applyButtonStates()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(m_modes.isEnabled(it.key()));
}

void RegisterWindow::appendRow()
{
    m_row = RegisterRow();
    // A fresh row with no original values; Post hands it to the footer correction with an empty
    // old record.
    m_row.inserting = true;
    if (m_declaration.audited) {
        m_row.setValue(u"add_user"_qs, DM->CurrentUser());
        m_row.setValue(u"add_date"_qs, SolarHijri::TodayShamsi());
    }
    // AfterInsert runs before showRow, so defaults a subclass puts into the row appear in the
    // editors.
    AfterInsert(m_row);
    m_editing = true;
    showRow();
}

void RegisterWindow::editCurrentRow()
{
    m_row = RegisterRow();
    m_row.values = currentRecord();
    // original keeps the row as it was read; the write and the footer correction in Post both use
    // it.
    m_row.original = m_row.values;
    m_editing = true;
    showRow();
}

QVariantMap RegisterWindow::currentRecord() const
{
    const QVariant key = m_grid->currentKey();
    // No current row gives an empty map, the same as a key no longer in the table.
    if (!key.isValid())
        return {};
    SqlQuery query(DM->Connection());
    // The table and key-field names come from the declaration and go into the text in backquotes;
    // only the key value is bound as a parameter.
    query.prepare(u"select * from `"_qs + m_declaration.table + u"` where `"_qs + m_declaration.keyField
                  + u"` = :key"_qs);
    query.bindValue(u":key"_qs, key);
    // Only the first matching row is read.
    return query.next() ? query.record() : QVariantMap();
}

void RegisterWindow::bindText(QLineEdit *editor, const QString &field)
{
    // Each binding pairs a field with a function that puts its value into the editor; showRow
    // calls them in the order they were bound.
    m_bindings.append({field, [editor](const QVariant &value) { editor->setText(value.toString()); }});
    connect(editor, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        // Nothing is written back while showRow fills the editors or while no row is being edited.
        if (!m_showingRow && m_editing)
            m_row.setValue(field, text);
    });
}

void RegisterWindow::bindText(QPlainTextEdit *editor, const QString &field)
{
    m_bindings.append({field, [editor](const QVariant &value) { editor->setPlainText(value.toString()); }});
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, field] {
        if (!m_showingRow && m_editing)
            m_row.setValue(field, editor->toPlainText());
    });
}

void RegisterWindow::bindChoice(QComboBox *editor, const QString &field, std::function<void()> refill)
{
    m_bindings.append({field, [editor, refill](const QVariant &value) {
                           if (refill)
                               refill();
                           // refill runs first so the items match the current data; a null value
                           // or one not among the items gives -1, which max turns into index 0.
                           const int index = value.isNull() ? -1 : editor->findData(value);
                           editor->setCurrentIndex(std::max(index, 0));
                       }});
    connect(editor, &QComboBox::currentIndexChanged, this, [this, editor, field](int index) {
        // Index -1, an emptied combo, writes nothing.
        if (!m_showingRow && m_editing && index >= 0)
            m_row.setValue(field, editor->itemData(index));
    });
}

void RegisterWindow::bindDisplay(const QString &field, std::function<void(const QVariant &)> show)
{
    m_bindings.append({field, std::move(show)});
}

void RegisterWindow::bindFlag(QCheckBox *editor, const QString &field, bool inverted)
{
    m_bindings.append(
        {field, [editor, inverted](const QVariant &value) { editor->setChecked((value.toInt() == 1) != inverted); }});
    connect(editor, &QCheckBox::toggled, this, [this, field, inverted](bool on) {
        if (!m_showingRow && m_editing)
            m_row.setValue(field, on != inverted ? 1 : 0);
    });
}

void RegisterWindow::bindDate(QLineEdit *editor, const QString &field)
{
    // Four, two and two digits separated by slashes, with '_' for a blank place.
    editor->setInputMask(u"0000/00/00;_"_qs);
    editor->setLayoutDirection(Qt::LeftToRight);
    editor->setAlignment(Qt::AlignCenter);
    m_bindings.append({field, [editor](const QVariant &value) {
                           const QString digits = value.toString();
                           // Eight stored digits go through SlashDate to fit the mask; any other
                           // length is shown as stored.
                           editor->setText(digits.size() == 8 ? SolarHijri::SlashDate(digits) : digits);
                       }});
    connect(editor, &QLineEdit::textChanged, this, [this, editor, field] {
        if (!m_showingRow && m_editing) {
            QString digits = editor->text();
            // Only digits are kept: a half-typed "1402/03/1_" is stored as "1402031".
            digits.remove(u'/').remove(u'_').remove(u' ');
            m_row.setValue(field, digits);
        }
    });
}

void RegisterWindow::bindAmount(QLineEdit *editor, const QString &field)
{
    MakeAmountBox(editor);
    const auto show = [editor](const QVariant &value) {
        // A stored amount that is not whole Rials is shown as it is, never
        // rounded: the save then refuses it with its reason.
        const std::optional<Rials> amount = WholeRials(value);
        editor->setText(value.isNull() || !value.isValid() ? QString()
                            : amount                       ? GroupedAmount(*amount)
                                                           : value.toString());
    };
    m_bindings.append({field, show});
    connect(editor, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        if (m_showingRow || !m_editing)
            return;
        const std::optional<Rials> amount = AmountInBox(text);
        // Text AmountInBox cannot read is stored as an invalid QVariant.
        m_row.setValue(field, amount ? QVariant(*amount) : QVariant());
    });
    connect(editor, &QLineEdit::editingFinished, this, [this, show, field] {
        if (!m_editing)
            return;
        // On leaving the box, the text is rebuilt from the stored value; m_showingRow stops that
        // setText from writing back.
        m_showingRow = true;
        show(m_row.value(field));
        m_showingRow = false;
    });
}

void RegisterWindow::showRow()
{
    m_showingRow = true;
    // Setting the editors fires their change signals; m_showingRow keeps them from overwriting
    // m_row meanwhile.
    for (const auto &[field, show] : std::as_const(m_bindings))
        show(m_row.value(field));
    m_showingRow = false;
}

bool RegisterWindow::Post()
{
    // With no row being edited, there is nothing to save and the answer is true.
    if (!m_editing)
        return true;
    // A save that fails or is stopped leaves the row as the user left it.
    const RegisterRow typed = m_row;
    bool stopped = false;
    const auto save = [&] {
        if (!m_row.inserting && m_declaration.audited && m_row.isModified()) {
            m_row.setValue(u"chg_user"_qs, DM->CurrentUser());
            m_row.setValue(u"chg_date"_qs, SolarHijri::TodayShamsi());
        }
        stopped = !SaveRow(m_row);
    };
    bool written = false;
    // BeforePost, the write and AfterWrite run in one transaction, committed only when BeforePost
    // let the save go on; an error skips the commit and shows its text.
    if (m_declaration.saveInTransaction) {
        try {
            SqlTransaction transaction(DM->Connection());
            save();
            if (!stopped)
                transaction.commit();
            written = !stopped;
        } catch (const std::exception &error) {
            ShowMsg(ErrorText(error));
        }
    } else {
        // Without a transaction, an error and a save that BeforePost stopped both count as not
        // written.
        written = RunShowingErrors(save) && !stopped;
    }
    if (!written) {
        // Back to the row as typed, undoing chg_user, chg_date and anything BeforePost or
        // AfterWrite changed.
        m_row = typed;
        return false;
    }
    // Taken before m_row is reset; the grid uses it to select the written row again.
    const QVariant key = m_row.value(m_declaration.keyField);
    const RegisterRow saved = m_row;
    m_editing = false;
    m_row = RegisterRow();
    // The footer is corrected by the row written, not counted again.
    m_grid->reloadAfterWrite(saved.inserting ? QVariantMap() : saved.original, saved.values, key);
    return true;
}

bool RegisterWindow::SaveRow(RegisterRow &row)
{
    // BeforePost answering false stops the save without an error, and Post keeps the typed row.
    if (!BeforePost(row))
        return false;
    WriteRegisterRow(DM->Connection(), m_declaration.table, m_declaration.keyField, row.values, row.original,
                     row.inserting);
    // Runs only once the row was written.
    AfterWrite(row);
    return true;
}

void RegisterWindow::CancelRow()
{
    m_editing = false;
    m_row = RegisterRow();
}

void RegisterWindow::NewClick()
{
    SetFormMode(u'i');
}

void RegisterWindow::EditClick()
{
    // A register without editing (the cheque definitions) ignores F2.
    if (m_modes.hasMode(u'e') && m_grid->model()->rowCount() > 0 && m_grid->currentKey().isValid())
        SetFormMode(u'e');
}

void RegisterWindow::DeleteClick()
{
    const QVariant key = m_grid->currentKey();
    // With no current row there is nothing to delete.
    if (!key.isValid())
        return;
    const QVariantMap current = currentRecord();
    try {
        // Listed, but another user deleted it since the list was read.
        if (current.isEmpty())
            RefuseStaleDelete(DM->Connection(), m_declaration.table, m_declaration.keyField, key, false);
        // CanDelete may refuse, and any answer but yes also ends without deleting.
        if (!CanDelete(current) || MsgDlg(DeleteQuestion(current), mtConfirmation, {mbYes, mbNo}) != mrYes)
            return;
        DeleteRegisterRow(DM->Connection(), m_declaration.table, m_declaration.keyField, current);
    } catch (const StaleRowError &) {
        // The list shows the row as it now is, or without it.
        refreshList();
        // Rethrown after the refresh; through run() the stale-row message is then shown.
        throw;
    }
    // Old record given and new record empty, so the footer is corrected by removing the deleted
    // row.
    m_grid->reloadAfterWrite(current, QVariantMap(), QVariant());
}

void RegisterWindow::SaveClick()
{
    if (m_editing) {
        // An edit with no change is cancelled rather than written, so not even chg_user is saved.
        if (m_row.isModified()) {
            // A failed or stopped save stays in its mode with the typed row.
            if (!Post())
                return;
        } else {
            CancelRow();
        }
    }
    SetFormMode(u'g');
}

void RegisterWindow::CancelClick()
{
    if (m_editing)
        CancelRow();
    SetFormMode(u'g');
}

void RegisterWindow::PrintClick()
{
    Print();
}

void RegisterWindow::ExcelClick()
{
    try {
        ExportGridToExcel(*m_grid, m_declaration.exportTitle);
    } catch (const std::exception &error) {
        // A cancelled or failed export says why; nothing is left half-written.
        ShowMsg(ErrorText(error));
    }
}

void RegisterWindow::HelpClick()
{
    OpenHelpTopic(m_declaration.helpTopic);
}

void RegisterWindow::ExitClick()
{
    close();
}

void RegisterWindow::FormKeyDown(QKeyEvent *key)
{
    // F2, F5, Ctrl+Delete and Insert act only on the list page; Ctrl+S, Ctrl+Delete and Insert
    // also need their command enabled in the current mode.
    const bool listPage = m_pages->currentIndex() == kRegisterListPage;
    const QKeyCombination stroke = key->keyCombination();
    // An exact match: F2 with Shift held is not F2.
    const auto is = [&](Qt::KeyboardModifiers modifiers, Qt::Key k) { return stroke == QKeyCombination(modifiers, k); };
    if (listPage && is(Qt::NoModifier, Qt::Key_F2))
        run(&RegisterWindow::EditClick);
    else if (listPage && is(Qt::NoModifier, Qt::Key_F5))
        RunShowingErrors([&] { refreshList(); });
    else if (is(Qt::ControlModifier, Qt::Key_F4))
        run(&RegisterWindow::ExitClick);
    else if (is(Qt::ControlModifier, Qt::Key_P))
        run(&RegisterWindow::PrintClick);
    else if (is(Qt::ControlModifier, Qt::Key_S) && m_modes.isEnabled(RegisterCommand::Save))
        run(&RegisterWindow::SaveClick);
    else if (listPage && is(Qt::ControlModifier, Qt::Key_Delete) && m_modes.isEnabled(RegisterCommand::Delete))
        run(&RegisterWindow::DeleteClick);
    else if (listPage && is(Qt::NoModifier, Qt::Key_Insert) && m_modes.isEnabled(RegisterCommand::New))
        run(&RegisterWindow::NewClick);
}

void RegisterWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys typed into the window itself, when it runs on its own.
    FormKeyDown(event);
    // The base handler runs for every key, whether or not FormKeyDown acted on it.
    HostedWindow::keyPressEvent(event);
}

void RegisterWindow::closeEvent(QCloseEvent *event)
{
    // No row being edited, or an edit with no change, closes without asking.
    if (!m_editing || !m_row.isModified()) {
        event->accept();
        return;
    }
    switch (MsgDlg(u"سند تغيير کرده و ذخيره نشده است ، ايا ذخيره شود؟"_qs, mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes:
        // Yes saves first; a failed save keeps the window open with the typed row.
        if (Post()) {
            SetFormMode(u'g');
            event->accept();
        } else {
            event->ignore();
        }
        break;
    case mrNo:
        // No drops the edit and closes.
        CancelRow();
        event->accept();
        break;
    default:
        // Cancel, or any other answer, keeps the window open.
        event->ignore();
        break;
    }
}

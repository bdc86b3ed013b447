/*
 * Runs the cheque-definition register. A declaration describes the cheque_def list joined to bank,
 * its columns and its toolbar. The window adds an edit page for one definition and a third page
 * that hosts the designer. The register base calls the overridden hooks when a row is inserted,
 * saved, deleted or printed, and the Design, ExportLayout and ImportLayout buttons run this
 * class's handlers through RunShowingErrors. BankCodeExit refreshes the bank-name label and may
 * propose a description each time the shown bank can change: on leaving the code, after a lookup,
 * on a new list row, after an import and after the designer closes.
 */
#include "ChequeLayoutsWindow.h"

#include "ChequeLayoutImportDialog.h"

#include "cheque/ChequeDef.h"
#include "cheque/ChequeDefTable.h"
#include "cheque/ChequeLayoutFile.h"
#include "cheque/ChequePictures.h"
#include "data/DataModule.h"
#include "data/register/RegisterModeTables.h"
#include "desktop/KeyboardLayout.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"
#include "texts/SolarHijri.h"
#include "ui/cheque/ChequePictureChooser.h"
#include "ui/cheque/ListReportPreview.h"
#include "ui/designer/ChequeDesigner.h"
#include "ui/kit/dialogs/ButtonBox.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"
#include "ui/kit/lookup/ShowLookup.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Builds the register's description of cheque_def: its table and key, the joined list query with
// its columns, the modes from ChequeDefRegisterModes, and the toolbar commands, each with a
// caption, a flag and a shortcut where one is given. The constructor passes the result straight to
// RegisterWindow, so this runs before any member of the window exists.
RegisterDeclaration chequeDefDeclaration()
{
    RegisterDeclaration definitions;
    definitions.caption = u"معرفي چک"_qs;
    definitions.table = u"cheque_def"_qs;
    definitions.keyField = u"id"_qs;
    // A definition whose bank is gone is not listed; its row stays.
    definitions.list.from = u"bank b inner join cheque_def c on b.bank_code = c.bank_code"_qs;
    definitions.list.keyField = u"id"_qs;
    // The key is written with the alias c because the list reads from two joined tables.
    definitions.list.keyExpression = u"c.id"_qs;
    // First (rightmost) to last.
    definitions.list.columns = {
        GridColumn::text(u"id"_qs, u"شماره"_qs, 60).from(u"c.id"_qs).aligned(Qt::AlignCenter),
        GridColumn::text(u"descr"_qs, u"شرح"_qs, 220).from(u"c.descr"_qs),
        GridColumn::text(u"bank_code"_qs, u"کد بانک"_qs, 70).from(u"c.bank_code"_qs).aligned(Qt::AlignCenter),
        GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 160).from(u"b.bank_name"_qs),
        GridColumn::text(u"width"_qs, u"طول چک"_qs, 70).from(u"c.width"_qs).aligned(Qt::AlignCenter),
        GridColumn::text(u"height"_qs, u"عرض چک"_qs, 70).from(u"c.height"_qs).aligned(Qt::AlignCenter),
        GridColumn::text(u"image_file"_qs, u"فايل"_qs, 140).from(u"c.image_file"_qs),
        GridColumn::flag(u"active"_qs, u"فعال"_qs, 50).from(u"c.active"_qs),
    };
    definitions.modes = ChequeDefRegisterModes();
    using C = RegisterCommand;
    definitions.toolbar = {
        {C::New, u"جديد"_qs, true, u"Insert"_qs},     {C::Design, u"تنظيم چک"_qs, true, u"Ctrl+C"_qs},
        {C::Delete, u"حذف"_qs, true, u"Ctrl+Del"_qs}, {C::Save, u"ذخيره"_qs, true, u"Ctrl+S"_qs},
        {C::Cancel, u"انصراف"_qs, true, u"Esc"_qs},   {C::Print, u"چاپ"_qs, false, u"Ctrl+P"_qs},
        {C::Excel, u"Excel"_qs, true, u"Ctrl+E"_qs},  {C::ExportLayout, u"صدور به فايل"_qs},
        {C::ImportLayout, u"ورود از فايل"_qs},        {C::Help, u"راهنما"_qs},
        {C::Exit, u"خروج"_qs, true, u"Ctrl+F4"_qs},
    };
    definitions.exportTitle = u"نوع چک"_qs;
    definitions.helpTopic = u"chq_design"_qs;
    return definitions;
}

// A box with an ellipsis button at its end, as the bank code and the picture
// have.
QLineEdit *buttonBox(QWidget *parent, const QString &name, const std::function<void()> &click)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    // The click is wrapped in RunShowingErrors, as every toolbar handler in this window is, so the
    // lookup and the chooser run inside it.
    QObject::connect(AddEllipsisButton(box, name), &QAction::triggered, box, [click] { RunShowingErrors(click); });
    return box;
}

// A whole number of millimetres, or nothing when the text is not one.
std::optional<int> wholeMillimetres(const QVariant &value)
{
    // Spaces around the text are dropped first, so " 75 " gives 75. An empty or null value, "7.5"
    // or "abc" all fail toInt and give nothing, and BeforePost refuses nothing the same way as a
    // size that is too small.
    bool ok = false;
    const int mm = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(mm) : std::nullopt;
}

// The same filter serves the export's save dialog and the import's open dialog.
const QString kLayoutFileFilter = u"الگوي چک (*.json)"_qs;

QString bankNameOf(const QString &code)
{
    // The code is bound as a parameter. When no bank has the code, or no row comes back, the
    // result is an empty string, which BankCodeExit then shows as an empty label.
    SqlQuery query(DM->Connection());
    query.prepare(u"select bank_name from bank where bank_code = :code"_qs);
    query.bindValue(u":code"_qs, code);
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

// DesignClick passes this to DesignerHost::Open together with SampleAmount.
const QString ChequeLayoutsWindow::SamplePayee =
    u"آقاي محمد حسين عبداللهي فرزند غلامرضا به نمايندگي از شرکت بازرگاني آرمان تجارت پارسيان بابت خريد کالاي تجاري نو"_qs;

// Every member is built in the initialiser list on editPage(), which the base has already made.
// m_host is handed m_designPage, so m_designPage must be declared before m_host, as it is in the
// header. The captured this is used only once a click arrives, after construction has finished.
ChequeLayoutsWindow::ChequeLayoutsWindow(QWidget *parent)
    : RegisterWindow(chequeDefDeclaration(), parent)
    , m_bankCode(buttonBox(editPage(), u"cxDBButtonEdit1"_qs, [this] { BankLookupClick(); }))
    , m_bankName(new QLabel(u"نام بانک"_qs, editPage()))
    , m_width(new QLineEdit(editPage()))
    , m_height(new QLineEdit(editPage()))
    , m_picture(buttonBox(editPage(), u"cxDBButtonEdit2"_qs, [this] { PictureClick(); }))
    , m_descr(new QLineEdit(editPage()))
    , m_designPage(new QWidget(this))
    , m_host(new DesignerHost(m_designPage, 5, DesignerHost::Centring::Designer))
{
    setObjectName(u"frmChequeDef"_qs);
    m_bankName->setObjectName(u"bankNameLabel"_qs);
    m_width->setObjectName(u"cxDBTextEdit1"_qs);
    m_height->setObjectName(u"cxDBTextEdit2"_qs);
    m_descr->setObjectName(u"cxDBTextEdit3"_qs);
    // Whole millimetres; the checks before saving say what is too small.
    for (QLineEdit *size : {m_width, m_height}) {
        size->setAlignment(Qt::AlignCenter);
        // Allows at most four digits with optional spaces around them, so an empty box is still
        // possible while typing, but "12345" or "6.5" cannot be typed.
        size->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\s*[0-9]{0,4}\\s*"_qs), size));
    }
    // Right-aligned on the screen, as a Persian line starts.
    m_descr->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    m_descr->setMaxLength(100);
    // eventFilter watches these two boxes. Focus entering the description switches the keyboard,
    // and focus leaving the bank code refreshes the bank name.
    m_descr->installEventFilter(this);
    m_bankCode->installEventFilter(this);

    auto *layout = new QGridLayout(editPage());
    layout->setContentsMargins(24, 24, 24, 24);
    // Each row puts its caption in column 0, the box in column 1 and the required mark in column
    // 2. Column 3 holds the bank name on row 0 and the end of the note's span.
    const auto addRow = [&](int row, const QString &label, QWidget *box) {
        layout->addWidget(new QLabel(label, editPage()), row, 0);
        layout->addWidget(box, row, 1);
        layout->addWidget(requiredMark(), row, 2);
    };
    addRow(0, u"بانک :"_qs, m_bankCode);
    layout->addWidget(m_bankName, 0, 3);
    addRow(1, u"طول چك :"_qs, m_width);
    addRow(2, u"عرض چك :"_qs, m_height);
    addRow(3, u"فايل تصوير :"_qs, m_picture);
    addRow(4, u"شرح چک :"_qs, m_descr);
    auto *note = new QLabel(u"تمامي فاصله ها به ميليمتر مي باشند"_qs, editPage());
    note->setStyleSheet(u"color: #0059b3;"_qs);
    layout->addWidget(note, 5, 1, 1, 3);
    layout->setColumnMinimumWidth(1, 220);
    layout->setColumnMinimumWidth(3, 160);
    // Column 4 and row 6 take all the spare space, so the fields stay packed at the top whatever
    // the window's size.
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(6, 1);
    // Tab runs bank code, width, height, picture, description, the same order as the rows.
    setTabOrder(m_bankCode, m_width);
    setTabOrder(m_width, m_height);
    setTabOrder(m_height, m_picture);
    setTabOrder(m_picture, m_descr);

    // Each box is bound to the row column of the same name, and AfterInsert, BeforePost and
    // BankCodeExit read and write those columns.
    bindText(m_bankCode, u"bank_code"_qs);
    bindText(m_width, u"width"_qs);
    bindText(m_height, u"height"_qs);
    bindText(m_picture, u"image_file"_qs);
    bindText(m_descr, u"descr"_qs);

    // The designer's page: a bordered panel that holds the designer.
    m_designPage->setObjectName(u"designPage"_qs);
    connect(m_host, &DesignerHost::designerClosed, this, &ChequeLayoutsWindow::DesignFormClose);
    // addPage must return 2 here, the DesignPage value that passKeyName and DesignClick depend on.
    // The assert checks this in debug builds, and Q_UNUSED silences the variable when asserts are
    // compiled out.
    const int page = addPage(m_designPage);
    Q_ASSERT(page == DesignPage);
    Q_UNUSED(page);

    connect(button(RegisterCommand::Design), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { DesignClick(); }); });
    connect(button(RegisterCommand::ExportLayout), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { ExportLayoutClick(); }); });
    connect(button(RegisterCommand::ImportLayout), &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { ImportLayoutClick(); }); });
    // In mode 'g' only, a change of the list's current row makes the bank-name label follow the
    // new row. BankCodeExit reads the grid's value while no row is being edited.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (mode() == u'g')
            RunShowingErrors([this] { BankCodeExit(); });
    });
    // Key names sent by the main window reach passKeyName first; a true result stops them there,
    // and false lets the register handle them.
    keyReceiver()->setPassOn([this](const QString &keyName) { return passKeyName(keyName); });
}

QWidget *ChequeLayoutsWindow::firstEditor() const
{
    // Returns the picture box when it is enabled, otherwise the bank code box.
    return m_picture->isEnabled() ? m_picture : m_bankCode;
}

bool ChequeLayoutsWindow::passKeyName(const QString &keyName)
{
    // While the designer shows, every name is its own.
    if (currentPage() == DesignPage) {
        // Returning true for every name keeps the register from acting on keys while the designer
        // shows.
        m_host->PassKeyName(keyName);
        return true;
    }
    if (keyName == u"AddNew") {
        // Never over a row being entered, which New would drop unsaved.
        if (button(RegisterCommand::New)->isEnabled())
            RunShowingErrors([this] { NewClick(); });
        // AddNew is consumed even when New is disabled, so the base never handles it either.
        return true;
    }
    // Any other name goes on to the register's own handling.
    return false;
}

bool ChequeLayoutsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Descriptions are Persian: the keyboard follows.
    if (watched == m_descr && event->type() == QEvent::FocusIn)
        Lang().setFarsiLang(true);
    // Only while a row is being edited: when the list is shown there is no edited row to read the
    // code from.
    if (watched == m_bankCode && event->type() == QEvent::FocusOut && isEditingRow())
        RunShowingErrors([this] { BankCodeExit(); });
    // The event is always passed on, so the boxes keep their normal focus handling.
    return RegisterWindow::eventFilter(watched, event);
}

void ChequeLayoutsWindow::AfterInsert(RegisterRow &row)
{
    // The new row keeps the add_user and add_date it already holds, takes the rest of its defaults
    // from ChequeDef::NewRow and gets a fresh id from ChequeDefTable::NextId.
    ChequeDef fresh = ChequeDef::NewRow(row.value(u"add_user"_qs).toString(), row.value(u"add_date"_qs).toString());
    fresh.id = ChequeDefTable::NextId(DM->Connection());
    // This replaces every value of the row. The four columns are then removed so that BeforePost's
    // checks find them empty rather than filled with a default.
    row.values = fresh.toRecord();
    // Chosen by the user: no bank, no size, no description yet.
    for (const char *unset : {"bank_code", "width", "height", "descr"})
        row.values.remove(QString::fromLatin1(unset));
    // Resets the label to the placeholder caption the constructor gave it.
    m_bankName->setText(u"نام بانک"_qs);
}

// The checks run in a fixed order: a bank code, a description, the bank exists, no other
// definition for that bank, a width of at least 60 mm, a height of at least 50 mm. The first
// failure returns through refuseSave with the box to focus, and later checks do not run. Only an
// inserted row is rewritten with the default item layout; an edited row keeps its items as they
// were.
bool ChequeLayoutsWindow::BeforePost(RegisterRow &row)
{
    const QString code = row.value(u"bank_code"_qs).toString().trimmed();
    if (code.isEmpty())
        return refuseSave(u"کد بانک بايد وارد شود"_qs, m_bankCode);
    if (row.value(u"descr"_qs).toString().trimmed().isEmpty())
        return refuseSave(u"شرح را وارد کنيد مثلا : چک ملي"_qs, m_descr);

    // A query that yields no row is refused the same way as a count of zero.
    SqlQuery banks(DM->Connection());
    banks.prepare(u"select count(*) from bank where bank_code = :code"_qs);
    banks.bindValue(u":code"_qs, code);
    if (!banks.next() || banks.value(0).toInt() == 0)
        return refuseSave(u"کد بانک وجود ندارد"_qs, m_bankCode);

    SqlQuery others(DM->Connection());
    // The row itself is excluded by its own id, and so is id 0. Ordering by id makes the message
    // name the lowest other definition. Example: saving definition 7 for bank 12 while definition
    // 3 also uses bank 12 is refused with number 3.
    others.prepare(u"select id from cheque_def where bank_code = :code and id <> :id and id <> 0 order by id"_qs);
    others.bindValue(u":code"_qs, code);
    others.bindValue(u":id"_qs, row.value(u"id"_qs));
    if (others.next())
        return refuseSave(u"براي بانک مورد نظر قبلا چک تعريف شده است"_qs + u'\n' + u"شماره : "_qs
                              + others.value(0).toString(),
                          m_bankCode);

    const std::optional<int> width = wholeMillimetres(row.value(u"width"_qs));
    // Example: " 60 " passes, while "59" and an empty box get the same refusal.
    if (!width || *width < 60)
        return refuseSave(u"طول چک نميتواند کمتر از 60 ميليمتر باشد"_qs, m_width);
    const std::optional<int> height = wholeMillimetres(row.value(u"height"_qs));
    if (!height || *height < 50)
        return refuseSave(u"عرض چک نميتواند کمتر از 50 ميليمتر باشد"_qs, m_height);

    if (row.inserting) {
        // A new form starts from the default item layout, sized to the paper.
        ChequeDef written = ChequeDef::fromRecord(row.values);
        written.bank_code = code.toInt();
        written.width = *width;
        written.height = *height;
        written.ApplyDefaultItemLayout();
        row.values = written.toRecord();
    }
    return true;
}

QString ChequeLayoutsWindow::DefinitionInUseMessage(const QVariant &account, const QVariant &accountNumber,
                                                    const QVariant &description)
{
    // Each value is shown through QVariant::toString, so a null value leaves its label followed by
    // nothing.
    return u"اين نوع چک در حساب بانکي استفاده شده ، قابل حذف نمي باشد"_qs + u'\n' + u"شماره : "_qs + account.toString()
        + u'\n' + u"شماره حساب : "_qs + accountNumber.toString() + u'\n' + u"شرح : "_qs + description.toString();
}

bool ChequeLayoutsWindow::CanDelete(const QVariantMap &current)
{
    SqlQuery accounts(DM->Connection());
    // Only the first account, the lowest bank_acc, is named. When no row comes back, no account
    // uses the definition and deletion goes on. The value order differs from the message's: acc_no
    // is value 2 and descr is value 1.
    accounts.prepare(u"select bank_acc, descr, acc_no from bank_acc where chq_id = :id order by bank_acc"_qs);
    accounts.bindValue(u":id"_qs, current.value(u"id"_qs));
    if (!accounts.next())
        return true;
    ShowMsg(DefinitionInUseMessage(accounts.value(0), accounts.value(2), accounts.value(1)));
    return false;
}

QString ChequeLayoutsWindow::DeleteQuestion(const QVariantMap &) const
{
    // The current row is ignored; every deletion asks the same question.
    return u"آيا مطمئن هستيد؟"_qs;
}

void ChequeLayoutsWindow::Print()
{
    // The list's current row plays no part; the whole definition report is previewed.
    ShowChequeDefList(this);
}

void ChequeLayoutsWindow::BankCodeExit()
{
    // The code comes from the edited row while one is open, otherwise from the grid's current row.
    // An empty code leaves both the label and the description untouched.
    const QString code = isEditingRow() ? row().value(u"bank_code"_qs).toString().trimmed()
                                        : grid()->currentValue(u"bank_code"_qs).toString();
    if (code.isEmpty())
        return;
    // An unknown code empties the label. While inserting, the description then becomes only the
    // prefix.
    const QString name = bankNameOf(code);
    m_bankName->setText(name);
    // The description is replaced only while inserting or when it is blank, so an edited
    // definition keeps a description the user typed.
    if (isEditingRow() && (row().inserting || row().value(u"descr"_qs).toString().trimmed().isEmpty()))
        m_descr->setText(u"چک "_qs + name);
}

void ChequeLayoutsWindow::BankLookupClick()
{
    // code is read again after ShowLookup. A null or empty result, as from a cancelled lookup,
    // leaves everything as it was.
    QVariant code = row().value(u"bank_code"_qs);
    ShowLookup(u"bank_code"_qs, u"*"_qs, code, QVariant());
    if (IsLookupNull(code) || IsLookupEmpty(code))
        return;
    // Only an inserted row takes the chosen code into its box. On any other row the code stays,
    // and BankCodeExit shows the name for the code the row or list already has.
    if (isEditingRow() && row().inserting)
        m_bankCode->setText(code.toString());
    BankCodeExit();
}

void ChequeLayoutsWindow::PictureClick()
{
    // Outside row editing the chooser does not open, so the list view never changes a picture.
    if (!isEditingRow())
        return;
    if (const std::optional<QString> name = ChooseChequePicture(this))
        m_picture->setText(*name);
}

void ChequeLayoutsWindow::ExportLayoutClick()
{
    // An invalid key means no row is focused, and nothing happens.
    const QVariant id = grid()->currentKey();
    if (!id.isValid())
        return;
    // A name no file system refuses, from the description.
    QString name = grid()->currentValue(u"descr"_qs).toString().trimmed();
    // Only slashes and backslashes are replaced. Example: "a/b\c" becomes "a-b-c".
    name.replace(u'/', u'-').replace(u'\\', u'-');
    QString file = QFileDialog::getSaveFileName(
        this, u"صدور الگوي چک به فايل"_qs, (name.isEmpty() ? id.toString() : name) + u".json"_qs, kLayoutFileFilter);
    if (file.isEmpty())
        return;
    // A name typed without a suffix gets .json; a name with some other suffix keeps it.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".json"_qs;
    // Only UserError is caught and shown here. Any other exception goes up to the RunShowingErrors
    // around the button.
    try {
        ExportChequeLayout(DM->Connection(), id.toInt(), ChequePictureFolder(), file);
    } catch (const UserError &error) {
        ShowMsg(error.message());
        return;
    }
    // Reached only when the export returned without throwing.
    ShowMsg(QStringLiteral("الگوي چک شماره %1 با تصويرش در فايل %2 ذخيره شد.").arg(id.toString(), Isolated(file)));
}

void ChequeLayoutsWindow::ImportLayoutClick()
{
    // The file is read and checked before any bank is looked up, so an unreadable file never opens
    // the choice dialog.
    const QString file = QFileDialog::getOpenFileName(this, u"ورود الگوي چک از فايل"_qs, QString(), kLayoutFileFilter);
    if (file.isEmpty())
        return;
    SharedChequeLayout shared;
    try {
        shared = ReadChequeLayoutFile(file);
    } catch (const UserError &error) {
        ShowMsg(error.message());
        return;
    }
    const QList<BankWithoutLayout> banks = BanksWithoutLayout(DM->Connection());
    // Each bank holds at most one definition, because BeforePost refuses a second one. With no
    // bank free, there is nowhere to import to.
    if (banks.isEmpty()) {
        ShowMsg(u"همه بانک ها چک تعريف شده دارند و الگو وارد نشد.\nنخست بانک را در پنجره بانک تعريف کنيد، "
                u"يا تعريف چک بانک را حذف کنيد، و دوباره وارد کنيد."_qs);
        return;
    }
    ChequeLayoutImportDialog dialog(shared, file, banks, this);
    // A refused import shows its message and the same dialog object opens again. The loop ends
    // only when an import succeeds and returns, or when the dialog is not accepted.
    while (dialog.exec() == QDialog::Accepted) {
        try {
            const int id = ImportChequeLayout(DM->Connection(), shared, dialog.choice(), ChequePictureFolder(),
                                              DM->CurrentUser(), SolarHijri::TodayShamsi());
            // After a success the list is read again, the new definition is focused and its bank
            // name is shown.
            refreshList();
            grid()->setCurrentKey(id);
            BankCodeExit();
            return;
        } catch (const UserError &error) {
            ShowMsg(error.message());
        }
    }
}

void ChequeLayoutsWindow::DesignClick()
{
    if (designer())
        return;
    // A row not yet saved is not stored: the designer refuses it.
    const QVariant id = isEditingRow() ? row().value(u"id"_qs) : grid()->currentKey();
    // The page shown before is kept so that a failing Open can put it back and rethrow. The
    // toolbar is hidden only after Open has succeeded.
    const int page = currentPage();
    showPage(DesignPage);
    try {
        // When there is no key, id 0 is passed.
        m_host->Open(id.isValid() ? id.toInt() : 0, SampleAmount, SamplePayee, SolarHijri::TodayShamsi());
    } catch (...) {
        showPage(page);
        throw;
    }
    toolbar()->hide();
}

void ChequeLayoutsWindow::DesignFormClose()
{
    // Always returns to the list page, whatever page was shown before, and brings back the toolbar
    // DesignClick hid.
    showPage(kRegisterListPage);
    toolbar()->show();
    // What the designer saved (size, picture, description) shows in the list.
    refreshList();
    // Run after refreshList, so the name shown belongs to the row now current in the list.
    BankCodeExit();
    grid()->setFocus();
}

void ChequeLayoutsWindow::resizeEvent(QResizeEvent *event)
{
    // The base resizes first, so the host centres itself in the new size.
    RegisterWindow::resizeEvent(event);
    m_host->Recentre();
}

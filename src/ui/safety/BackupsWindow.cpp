/*
 * Lists the local database's backups in a read-only table and lets the user take a backup now or
 * restore the chosen one. LoadBackups fills the table rows and m_backups together, so a row number
 * indexes both, and selectedBackup depends on that. After a backup attempt, and after any restore
 * that gets past its questions, the list is loaded again so it matches the folder. A restore first
 * asks for confirmation, then runs the caller's close-working-windows callback, and only if that
 * agrees hands the file to the data module. With a server connection both buttons are disabled and
 * the label explains the command-line route instead.
 */
#include "BackupsWindow.h"

#include "BackupTexts.h"

#include "data/DataModule.h"
#include "data/ProgramFolder.h"
#include "data/safety/DatabaseBackups.h"
#include "desktop/HelpTopics.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "platform/notify/PlainMessage.h"
#include "texts/SolarHijri.h"
#include "ui/kit/dialogs/MessDlgs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// ColumnCount must stay last: the constructor sizes the table with it, and the other values are
// the column indexes used by LoadBackups.
enum Column { DateColumn, TimeColumn, KindColumn, SizeColumn, FileColumn, ColumnCount };

// Cells are selectable and enabled but never editable, so with row selection a click picks the
// whole backup and nothing can be typed into it.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Rounds up to whole kilobytes of 1024 bytes and uses English digits: 0 bytes show 0, 1 byte shows
// 1, and 1025 bytes show 2.
QString sizeText(qint64 bytes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString((bytes + 1023) / 1024) + u" کيلوبايت"_qs;
}

} // namespace

// The callback may be empty; a restore then goes ahead without closing anything first. The list is
// loaded before the dialog is ever shown.
BackupsWindow::BackupsWindow(CloseWorkingWindows closeWorkingWindows, QWidget *parent)
    : QDialog(parent)
    , lblFolder(new QLabel(this))
    , grdBackups(new QTableWidget(0, ColumnCount, this))
    , btnBackup(new QPushButton(u"پشتيبان گيري اکنون"_qs, this))
    , btnRestore(new QPushButton(u"بازيابي از پشتيبان انتخاب شده"_qs, this))
    , btnClose(new QPushButton(u"بستن"_qs, this))
    , m_closeWorkingWindows(std::move(closeWorkingWindows))
{
    setObjectName(u"frmBackups"_qs);
    setWindowTitle(u"پشتيبان هاي پايگاه داده"_qs);
    SetWindowHelpTopic(this, u"backups"_qs);
    setLayoutDirection(Qt::RightToLeft);
    lblFolder->setObjectName(u"lblFolder"_qs);
    lblFolder->setWordWrap(true);
    grdBackups->setObjectName(u"grdBackups"_qs);
    grdBackups->setHorizontalHeaderLabels({u"تاريخ"_qs, u"ساعت"_qs, u"علت"_qs, u"اندازه"_qs, u"نام فايل"_qs});
    grdBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBackups->verticalHeader()->hide();
    grdBackups->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the file name column stretches to take the spare width; every other column fits its
    // contents.
    grdBackups->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    btnBackup->setObjectName(u"btnBackup"_qs);
    btnRestore->setObjectName(u"btnRestore"_qs);
    btnClose->setObjectName(u"btnClose"_qs);
    // No button becomes the default on focus, so pressing Enter cannot start a backup or a restore
    // by accident.
    for (QPushButton *button : {btnBackup, btnRestore, btnClose})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnRestore);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFolder);
    layout->addWidget(grdBackups, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    connect(btnBackup, &QPushButton::clicked, this, &BackupsWindow::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &BackupsWindow::btnRestoreClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    LoadBackups();
}

void BackupsWindow::LoadBackups()
{
    // A server connection returns before m_backups or the rows are touched, and both actions stay
    // disabled because only the server's own commands may copy or replace its data.
    if (DM->Connection().isServer()) {
        // The server's data is not this desk's to copy or replace.
        lblFolder->setText(u"پايگاه داده روي سرور است: پشتيبان آن را مدير سرور با دستور "_qs
                           + Isolated(u"cheque-cli backup --server"_qs) + u" مي گيرد و با "_qs
                           + Isolated(u"cheque-cli restore --server"_qs)
                           + u" باز مي گرداند. اين پنجره براي پايگاه داده اي است که روي همين رايانه باشد."_qs);
        btnBackup->setEnabled(false);
        btnRestore->setEnabled(false);
        return;
    }
    const QString folder = BackupFolder(DataFolder());
    lblFolder->setText(u"پشتيبان ها در پوشه "_qs + Isolated(QDir::toNativeSeparators(folder))
                       + u" نگه داشته مي شوند؛ "_qs + QString::number(BackupsToKeep())
                       + u" پشتيبان تازه تر مي مانند. هر روز با نخستين ورود به برنامه يک پشتيبان گرفته مي شود."_qs);
    // m_backups is replaced as a whole, and setRowCount drops any rows left over from a longer
    // earlier list.
    m_backups = ListBackups(DataFolder());
    grdBackups->setRowCount(int(m_backups.size()));
    for (int row = 0; row < m_backups.size(); ++row) {
        const BackupFile &backup = m_backups[row];
        grdBackups->setItem(row, DateColumn, cell(SolarHijri::SlashDate(backup.shamsiDate)));
        grdBackups->setItem(row, TimeColumn, cell(backup.time.toString(u"HH:mm:ss"_qs)));
        grdBackups->setItem(row, KindColumn, cell(BackupKindText(backup.kind)));
        grdBackups->setItem(row, SizeColumn, cell(sizeText(backup.size)));
        grdBackups->setItem(row, FileColumn, cell(backup.fileName()));
    }
    // The newest is the chosen one until the user picks another.
    if (!m_backups.isEmpty())
        grdBackups->setCurrentCell(0, DateColumn);
    // An empty folder leaves restore disabled, so the button is enabled only when at least one row
    // exists.
    btnRestore->setEnabled(!m_backups.isEmpty());
}

std::optional<BackupFile> BackupsWindow::selectedBackup() const
{
    // currentRow is -1 when no cell is current, and the upper bound also guards a row that
    // m_backups does not have.
    const int row = grdBackups->currentRow();
    if (row < 0 || row >= m_backups.size())
        return std::nullopt;
    return m_backups[row];
}

void BackupsWindow::btnBackupClick()
{
    try {
        // A manual backup is passed the same keep count that the label shows the user.
        TakeBackup(DM->Connection(), DataFolder(), BackupKind::Manual, BackupsToKeep());
    } catch (const std::exception &error) {
        // A failed backup is only reported; the list is still reloaded below, so whatever is in
        // the folder now is what appears.
        ShowPlainMessage(u"پشتيبان گرفته نشد.\n"_qs + ErrorText(error));
    }
    LoadBackups();
}

void BackupsWindow::btnRestoreClick()
{
    // The button can be enabled while no row is current, so the empty case is told to the user
    // instead of being ignored.
    const std::optional<BackupFile> backup = selectedBackup();
    if (!backup) {
        ShowMsg(u"پشتيباني را که پايگاه داده از آن بازيابي شود انتخاب کنيد."_qs);
        return;
    }
    // The description is built once, before the restore, so the closing message names the same
    // backup even after the list has been reloaded.
    const QString described = DescribeBackup(*backup);
    const QString question = u"پايگاه داده با پشتيبان "_qs + described + u" جايگزين شود؟\n"_qs
        + u"آنچه پس از آن ثبت شده در پايگاه داده نمي ماند؛ پايگاه داده کنوني "_qs
        + u"در پوشه پشتيبان نگه داشته مي شود. پنجره هاي کاري بسته مي شوند."_qs;
    // The order is confirm, then close the working windows, then restore; a refusal at either of
    // the first two steps returns before anything is replaced.
    if (!ConfirmRiskyStep(question))
        return;
    // A false return means a working window would not close, and the restore is abandoned.
    if (m_closeWorkingWindows && !m_closeWorkingWindows())
        return;
    try {
        // RestoreFromBackup returns the path where the replaced database was kept, and only its
        // file name is shown to the user.
        const QString kept = DM->RestoreFromBackup(backup->path, BackupsToKeep());
        LoadBackups();
        ShowMsg(u"پايگاه داده از پشتيبان "_qs + described + u" بازيابي شد.\n"_qs + u"پايگاه داده پيشين در "_qs
                + Isolated(QFileInfo(kept).fileName()) + u" نگه داشته شد."_qs);
    } catch (const std::exception &error) {
        // The list is reloaded on failure too, because the folder may already have changed before
        // the error.
        LoadBackups();
        ShowPlainMessage(ErrorText(error));
    }
}

// The window lives on the stack and runs modally; it and its widgets are destroyed as soon as exec
// returns.
void ShowBackupsWindow(QWidget *parent, BackupsWindow::CloseWorkingWindows closeWorkingWindows)
{
    BackupsWindow window(std::move(closeWorkingWindows), parent);
    window.exec();
}

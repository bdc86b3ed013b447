/*
 * Shows the administrator's table of user accounts and the actions on the chosen one. m_accounts
 * holds the accounts in the table's row order, so a row number picks its account. Reload refills
 * both from the database and keeps the same user chosen by name; chosenChanged then enables the
 * actions and matches the disable button and role box to that user. Each button runs its handler
 * through RunShowingErrors, so a refusal thrown by a handler or by UserAccounts is shown. Adding,
 * disabling and role changes are followed by a Reload.
 */
#include "UsersWindow.h"

#include "UserAccountDialog.h"

#include "data/DataModule.h"
#include "platform/notify/UserError.h"
#include "texts/SolarHijri.h"
#include "ui/kit/hosting/GuardedApplication.h"
#include "ui/kit/hosting/KeyCommandReceiver.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kDisable = u"غيرفعال کردن"_qs;
const QString kEnable = u"فعال کردن"_qs;

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Selectable but not editable: the cells only mirror m_accounts, and changes go through the
    // buttons.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

UsersWindow::UsersWindow(QWidget *parent)
    : HostedWindow(parent)
    , m_add(new QPushButton(u"کاربر جديد"_qs, this))
    , m_disable(new QPushButton(kDisable, this))
    , m_password(new QPushButton(u"تعيين رمز"_qs, this))
    , m_role(new QComboBox(this))
    , m_setRole(new QPushButton(u"تعيين نقش"_qs, this))
    , m_exit(new QPushButton(u"خروج"_qs, this))
    , m_table(new QTableWidget(0, 3, this))
{
    setObjectName(u"frmUsers"_qs);
    setWindowTitle(u"کاربران"_qs);
    m_add->setObjectName(u"addButton"_qs);
    m_disable->setObjectName(u"disableButton"_qs);
    m_password->setObjectName(u"passwordButton"_qs);
    m_role->setObjectName(u"roleBox"_qs);
    m_setRole->setObjectName(u"setRoleButton"_qs);
    m_table->setObjectName(u"usersTable"_qs);
    for (const UserRole role : UserRoles())
        m_role->addItem(UserRoleName(role), QVariant::fromValue(int(role)));
    m_table->setHorizontalHeaderLabels({u"نام کاربر"_qs, u"نقش"_qs, u"وضعيت"_qs});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 200);
    m_table->setColumnWidth(1, 140);

    auto *bar = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_disable, m_password}) {
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"نقش :"_qs, this));
    bar->addWidget(m_role);
    m_setRole->setAutoDefault(false);
    bar->addWidget(m_setRole);
    bar->addStretch(1);
    m_exit->setAutoDefault(false);
    bar->addWidget(m_exit);
    auto *note = new QLabel(u"مدير: کاربران، بانک ها، تنظيم چک، تنظيمات و بازيابي. کارمند: ثبت چک، حساب و دسته چک؛ "
                            u"چاپ چک تاييد شده يا زير سقف حساب. امضاکننده: تاييد و چاپ چک و ديدن دفترها."_qs,
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(u"color: #0059b3;"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(note);
    layout->addWidget(m_table, 1);

    connect(m_add, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { AddUserClick(); }); });
    connect(m_disable, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { DisableClick(); }); });
    connect(m_password, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { ResetPasswordClick(); }); });
    connect(m_setRole, &QPushButton::clicked, this, [this] { RunShowingErrors([this] { ChooseRoleClick(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { chosenChanged(); });
    // Keys reaching the window are handed to FormKeyDown, where Escape closes it.
    new KeyCommandReceiver(this, [this](QKeyEvent *key) { FormKeyDown(key); });
}

void UsersWindow::FormShow()
{
    Reload();
    m_table->setFocus();
}

UserAccountContext UsersWindow::context() const
{
    // Every UserAccounts call gets the connection, the acting user's name and today's Solar Hijri
    // date.
    return {DM->Connection(), DM->CurrentUser(), SolarHijri::TodayShamsi()};
}

QString UsersWindow::chosenUser() const
{
    const int row = m_table->currentRow();
    // The row is checked against m_accounts rather than the table, so no current row (-1) or a
    // stale one gives an empty name, which the action handlers refuse.
    return row >= 0 && row < m_accounts.size() ? m_accounts.at(row).name : QString();
}

void UsersWindow::Reload()
{
    // Read before the list is replaced, since afterwards the rows belong to the new accounts.
    const QString chosen = chosenUser();
    m_accounts = ReadUserAccounts(DM->Connection());
    m_table->setRowCount(int(m_accounts.size()));
    int current = 0;
    for (int row = 0; row < m_accounts.size(); ++row) {
        const UserAccount &account = m_accounts.at(row);
        m_table->setItem(row, 0, cell(account.name));
        m_table->setItem(row, 1, cell(UserRoleName(account.role)));
        m_table->setItem(row, 2, cell(account.disabled ? u"غيرفعال"_qs : u"فعال"_qs));
        // The chosen user is found again by name. With rows a, b, c and b chosen before, current
        // becomes 1; a user who has vanished falls back to row 0.
        if (account.name == chosen)
            current = row;
    }
    // An empty list sets no current cell, and chosenChanged then disables every action.
    if (!m_accounts.isEmpty())
        m_table->setCurrentCell(current, 0);
    chosenChanged();
}

void UsersWindow::chosenChanged()
{
    const int row = m_table->currentRow();
    const bool chosen = row >= 0 && row < m_accounts.size();
    for (QWidget *action : {static_cast<QWidget *>(m_disable), static_cast<QWidget *>(m_password),
                            static_cast<QWidget *>(m_role), static_cast<QWidget *>(m_setRole)})
        action->setEnabled(chosen);
    if (!chosen)
        return;
    const UserAccount &account = m_accounts.at(row);
    // The button offers the opposite of the account's state, enabling a disabled one.
    m_disable->setText(account.disabled ? kEnable : kDisable);
    m_role->setCurrentIndex(int(UserRoles().indexOf(account.role)));
}

void UsersWindow::AddUserClick()
{
    QString added;
    UserAccountDialog dialog(
        QString(),
        [this, &added](const UserAccountDialog &typed) {
            // If this throws, `added` stays empty and the dialog stays open, as the dialog accepts
            // only when apply returns.
            AddUserAccount(context(), typed.name(), typed.password(), typed.repeatedPassword(), typed.role());
            added = typed.name();
        },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Reload();
    // After the reload, the newly added user's row becomes the chosen one.
    for (int row = 0; row < m_accounts.size(); ++row) {
        if (m_accounts.at(row).name == added)
            m_table->setCurrentCell(row, 0);
    }
}

void UsersWindow::DisableClick()
{
    const QString name = chosenUser();
    if (name.isEmpty())
        throw UserError(u"کاربري انتخاب نشده است"_qs);
    // The current row is valid here because chosenUser returned a name; the account's state is
    // flipped.
    const bool disabled = m_accounts.at(m_table->currentRow()).disabled;
    SetUserDisabled(context(), name, !disabled);
    Reload();
}

void UsersWindow::ResetPasswordClick()
{
    const QString name = chosenUser();
    if (name.isEmpty())
        throw UserError(u"کاربري انتخاب نشده است"_qs);
    UserAccountDialog dialog(
        name,
        [this](const UserAccountDialog &typed) {
            ResetUserPassword(context(), typed.name(), typed.password(), typed.repeatedPassword());
        },
        this);
    // No reload: the table shows no password, so nothing in it changes.
    dialog.exec();
}

void UsersWindow::ChooseRoleClick()
{
    const QString name = chosenUser();
    if (name.isEmpty())
        throw UserError(u"کاربري انتخاب نشده است"_qs);
    // The role comes from the box's item data, the int value stored in the constructor.
    SetUserRole(context(), name, UserRole(m_role->currentData().toInt()));
    Reload();
}

void UsersWindow::FormKeyDown(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape)
        close();
}

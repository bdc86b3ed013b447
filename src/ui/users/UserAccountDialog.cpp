/*
 * A modal form for either adding a user or resetting one's password, chosen by whether the given
 * name is empty. The caller's apply function reads the typed values through the getters. OK runs
 * it through RunShowingErrors and accepts only when that reports success, so a refusal leaves the
 * dialog open with its boxes as typed.
 */
#include "UserAccountDialog.h"

#include "PasswordBoxes.h"

#include "ui/kit/hosting/GuardedApplication.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

UserAccountDialog::UserAccountDialog(const QString &name, std::function<void(const UserAccountDialog &)> apply,
                                     QWidget *parent)
    : QDialog(parent)
    , m_apply(std::move(apply))
    , m_name(new QLineEdit(name, this))
    , m_role(new QComboBox(this))
    , m_password(NewPasswordBox(this, u"passwordBox"_qs))
    , m_repeat(NewPasswordBox(this, u"repeatBox"_qs))
    , m_ok(new QPushButton(u"تاييد"_qs, this))
    , m_cancel(new QPushButton(u"انصراف"_qs, this))
{
    const bool adding = name.isEmpty();
    setObjectName(u"frmUserAccount"_qs);
    setWindowTitle(adding ? u"کاربر جديد"_qs : u"تعيين رمز ورود"_qs);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Tahoma"_qs, 9));
    setModal(true);
    m_name->setObjectName(u"nameBox"_qs);
    // On a reset the name is fixed, as the apply function reads it to pick the account.
    m_name->setReadOnly(!adding);
    m_name->setMaxLength(40);
    m_role->setObjectName(u"roleBox"_qs);
    for (const UserRole role : UserRoles())
        m_role->addItem(UserRoleName(role), QVariant::fromValue(int(role)));
    // Clerk is chosen first; on a reset the box stays hidden but role() still reports Clerk.
    m_role->setCurrentIndex(int(UserRoles().indexOf(UserRole::Clerk)));

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(u"نام کاربر :"_qs, m_name);
    if (adding)
        fields->addRow(u"نقش :"_qs, m_role);
    else
        m_role->hide();
    fields->addRow(u"رمز ورود :"_qs, m_password);
    fields->addRow(u"تکرار رمز ورود :"_qs, m_repeat);

    QHBoxLayout *buttons = OkCancelRow(m_ok, m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &UserAccountDialog::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    (adding ? m_name : m_password)->setFocus();
}

QString UserAccountDialog::name() const
{
    return m_name->text();
}

UserRole UserAccountDialog::role() const
{
    // Each item's data is the role's int value, stored when the box was filled.
    return UserRole(m_role->currentData().toInt());
}

QString UserAccountDialog::password() const
{
    return m_password->text();
}

QString UserAccountDialog::repeatedPassword() const
{
    return m_repeat->text();
}

void UserAccountDialog::OkClick()
{
    if (RunShowingErrors([this] { m_apply(*this); }))
        accept();
}

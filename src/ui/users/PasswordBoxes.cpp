/*
 * Builds the two pieces the users' password dialogs share: a masked password box and a centred row
 * holding the OK and Cancel buttons.
 */
#include "PasswordBoxes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QLineEdit *NewPasswordBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(u"lineedit-password-character: 42;"_qs);
    // Left to right even inside the right-to-left dialogs, so the typed characters run in the
    // order they were typed.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setMinimumWidth(180);
    return box;
}

QHBoxLayout *OkCancelRow(QPushButton *ok, QPushButton *cancel)
{
    ok->setObjectName(u"okButton"_qs);
    cancel->setObjectName(u"cancelButton"_qs);
    for (QPushButton *button : {ok, cancel}) {
        // Neither button is default or auto-default, so Enter in a box never presses OK.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumWidth(90);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    return buttons;
}

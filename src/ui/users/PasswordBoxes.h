#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The parts the users' password dialogs share.

// A box for a password, read left to right, showing "*" for each character
// (not the style's bullet).
QLineEdit *NewPasswordBox(QWidget *parent, const QString &name);

// "تاييد" and "انصراف" side by side in the middle of their row, neither
// pressed by an Enter that a box takes to move on.
QHBoxLayout *OkCancelRow(QPushButton *ok, QPushButton *cancel);

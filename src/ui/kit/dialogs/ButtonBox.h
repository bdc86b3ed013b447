#pragma once

#include <QString>

class QAction;
class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

// A text box with an ellipsis button at its end, as the bank code and the
// cheque picture have: the button is an action of the box named
// `name` + "Ellipsis", drawn as "…" so that it shows on every platform style.
// Connect its triggered() signal to what it opens.
//
//   QAction *choose = AddEllipsisButton(pictureBox, u"pictureBox"_qs);
//   connect(choose, &QAction::triggered, this, &ChequeDesigner::ChoosePicture);
QAction *AddEllipsisButton(QLineEdit *box, const QString &name);

// The row of a dialog that checks before it closes: `okText` (named
// "okButton") and «انصراف», which rejects, added to the end
// of `layout`. Connect the OK button's clicked() to the check; the dialog
// stays open until the check accepts it.
QPushButton *AddCheckedOkRow(QDialog *dialog, QBoxLayout *layout, const QString &okText);

#pragma once

#include <QString>

class QAction;
class QLineEdit;

// A text box with an ellipsis button at its end, as the bank code and the
// cheque picture have: the button is an action of the box named
// `name` + "Ellipsis", drawn as "…" so that it shows on every platform style.
// Connect its triggered() signal to what it opens.
//
//   QAction *choose = AddEllipsisButton(pictureBox, u"pictureBox"_qs);
//   connect(choose, &QAction::triggered, this, &ChequeDesigner::ChoosePicture);
QAction *AddEllipsisButton(QLineEdit *box, const QString &name);

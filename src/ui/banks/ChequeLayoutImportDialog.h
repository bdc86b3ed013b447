#pragma once

#include "cheque/ChequeLayoutFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "ورود الگوي چک": where a layout read from a file goes in this program. It
// names the file's layout and bank, and asks for the bank among those that
// have no layout yet (the file's own bank chosen when it is one of them,
// else a note says why it is not offered) and for the description (the
// file's at first). The window runs it, reads choice() and imports.
class ChequeLayoutImportDialog : public QDialog
{
    Q_OBJECT

public:
    ChequeLayoutImportDialog(const SharedChequeLayout &shared, const QString &file,
                             const QList<BankWithoutLayout> &banks, QWidget *parent = nullptr);

    QLabel *fileLabel() const { return m_file; }
    // Why the file's bank is not offered; hidden when it is.
    QLabel *bankNote() const { return m_bankNote; }
    QComboBox *bankBox() const { return m_bank; }
    QLineEdit *descriptionEditor() const { return m_descr; }
    QPushButton *importButton() const { return m_import; }

    // The bank and description as the boxes hold them; bank code 0 when no
    // bank is chosen.
    ChequeLayoutImportChoice choice() const;

private:
    QLabel *m_file;
    QLabel *m_bankNote;
    QComboBox *m_bank;
    QLineEdit *m_descr;
    QPushButton *m_import;
};

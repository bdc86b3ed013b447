#pragma once

#include "ui/kit/register/RegisterWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "دسته چک": the cheque books received for the accounts: the account (its
// code), the serial prefix, the first and last serial number and the date
// received, with the program's code (greatest + 1). The list shows how many
// leaves of each book are used, spoiled, voided and blank. A book's range
// may not overlap another book of the same account and prefix, nor leave out
// a leaf already used or marked. While a book is open for editing, a blank
// leaf of it can be marked spoiled or voided with a reason (written at once,
// dated today). A book with cheques or marked leaves is not deleted. Runs on
// its tab of the main window as "frmLeafBook".
class ChequeBooksWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit ChequeBooksWindow(QWidget *parent = nullptr);

    QLineEdit *accountEditor() const { return m_account; }
    QLabel *accountLabel() const { return m_accountName; }
    QLineEdit *prefixEditor() const { return m_prefix; }
    QLineEdit *firstNumberEditor() const { return m_first; }
    QLineEdit *lastEditor() const { return m_last; }
    QLineEdit *receivedEditor() const { return m_received; }
    QLineEdit *leafEditor() const { return m_leaf; }
    QComboBox *markBox() const { return m_mark; }
    QLineEdit *reasonEditor() const { return m_reason; }
    QPushButton *markButton() const { return m_markButton; }
    QLabel *countsLabel() const { return m_counts; }

public slots:
    // Marks the leaf typed in the leaf box as the mark box says.
    void MarkLeafClick();
    void RefreshAccount();

protected:
    QWidget *firstEditor() const override;
    bool BeforePost(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;

private:
    void refreshCounts();

    QLineEdit *m_account;
    QLabel *m_accountName;
    QLineEdit *m_prefix;
    QLineEdit *m_first;
    QLineEdit *m_last;
    QLineEdit *m_received;
    QLabel *m_counts;
    QLineEdit *m_leaf;
    QComboBox *m_mark;
    QLineEdit *m_reason;
    QPushButton *m_markButton;
};

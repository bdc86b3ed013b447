#pragma once

#include "ui/kit/register/RegisterWindow.h"

class QLabel;
class QLineEdit;

// "حساب بانکي": the business's bank accounts, each with a code the program
// gives (greatest + 1), a description, the account number, its Sheba number
// (checked with its check digits and kept as "IR" and 24 digits) and its
// bank, picked with the bank lookup. The account's cheque layout (chq_id) is
// its bank's cheque definition, shown beside the bank. Its approval ceiling
// (whole Rials; empty for none), above which a clerk prints a cheque only
// once a signer has approved it, is set by whom the roles let. An account that
// issued cheques or cheque books use is not deleted. Runs on its tab of the
// main window as "frmBankAcc".
class BankAccountsWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit BankAccountsWindow(QWidget *parent = nullptr);

    QLineEdit *codeEditor() const { return m_code; }
    QLineEdit *descrEditor() const { return m_descr; }
    QLineEdit *accountEditor() const { return m_accountNo; }
    QLineEdit *shebaEditor() const { return m_sheba; }
    QLineEdit *bankEditor() const { return m_bank; }
    QLineEdit *ceilingEditor() const { return m_ceiling; }
    QLabel *bankLabel() const { return m_bankName; }
    QLabel *layoutLabel() const { return m_layout; }

public slots:
    // The "…" of the bank box: the bank lookup.
    void BankLookupClick();
    // Shows the bank's name and its cheque layout beside the box.
    void RefreshBank();

protected:
    void FormShow() override;
    QWidget *firstEditor() const override;
    bool BeforePost(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;

private:
    QLineEdit *m_code;
    QLineEdit *m_descr;
    QLineEdit *m_accountNo;
    QLineEdit *m_sheba;
    QLineEdit *m_bank;
    QLineEdit *m_ceiling;
    QLabel *m_bankName;
    QLabel *m_layout;
};

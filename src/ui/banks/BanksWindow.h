#pragma once

#include "ui/kit/register/RegisterWindow.h"

class QCheckBox;
class QLineEdit;

// The bank register, "بانک": the banks whose cheques the business writes,
// each with a code the program gives (greatest + 1), a name and an active
// flag. Runs on its tab of the main window as "frmBank".
class BanksWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit BanksWindow(QWidget *parent = nullptr);

    QLineEdit *codeEditor() const { return m_code; }
    QLineEdit *nameEditor() const { return m_name; }
    QCheckBox *activeBox() const { return m_active; }

    // Why a bank may not be deleted: the bank accounts, issued cheques and
    // cheque definitions that use it; empty when nothing does.
    static QString BankInUseMessage(int accounts, int cheques, int definitions);

protected:
    QWidget *firstEditor() const override;
    void AfterInsert(RegisterRow &row) override;
    bool BeforePost(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;
    void Print() override;

private:
    QLineEdit *m_code;
    QLineEdit *m_name;
    QCheckBox *m_active;
};

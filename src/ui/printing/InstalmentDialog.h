#pragma once

#include "printing/Instalments.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "اقساط": a series of cheques paying one total, drawn on an account's cheque
// book. The user chooses the account, the first date, how many cheques and
// how far apart (monthly, weekly or every so many days), the total, the
// payee and, optionally, the payee's ID; the table below shows each cheque's
// date and amount as they are typed. "ثبت اقساط" writes them all in one
// transaction (CreateInstalments) and closes, keeping their register numbers
// for the caller, which may print them as one batch.
class InstalmentDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InstalmentDialog(QWidget *parent = nullptr);

    QComboBox *accountBox() const { return m_account; }
    QLineEdit *firstDateEditor() const { return m_firstDate; }
    QSpinBox *countBox() const { return m_count; }
    QComboBox *stepBox() const { return m_step; }
    QSpinBox *daysBox() const { return m_days; }
    QLineEdit *totalEditor() const { return m_total; }
    QLineEdit *payeeEditor() const { return m_payee; }
    QLineEdit *payeeIdEditor() const { return m_payeeId; }
    QCheckBox *bearerBox() const { return m_bearer; }
    QTableWidget *table() const { return m_table; }
    QPushButton *saveButton() const { return m_save; }

    // The register numbers written; empty until saved.
    QStringList createdIds() const { return m_created; }

    // "ثبت اقساط".
    void SaveClick();
    // The table again from the boxes; a reason in place of rows when they do
    // not make a series yet.
    void RefreshTable();

private:
    InstalmentRequest request() const;

    QComboBox *m_account;
    QLineEdit *m_firstDate;
    QSpinBox *m_count;
    QComboBox *m_step;
    QSpinBox *m_days;
    QLineEdit *m_total;
    QLineEdit *m_payee;
    QLineEdit *m_payeeId;
    QCheckBox *m_bearer;
    QLabel *m_problem;
    QTableWidget *m_table;
    QPushButton *m_save;
    QStringList m_created;
};

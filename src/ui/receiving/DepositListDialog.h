#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class SqlDatabase;

// «ليست واگذاري»: the received cheques chosen in the register, taken to the
// bank together. The user picks our account and the day; OK deposits them
// all in one transaction (or none, the refusal naming the cheque that cannot
// go) and keeps the dialog open on a refusal; the caller then prints the
// list.
class DepositListDialog : public QDialog
{
    Q_OBJECT

public:
    DepositListDialog(SqlDatabase &database, const QString &user, const QList<qint64> &ids, QWidget *parent = nullptr);

    // The deposit list written; 0 before OK.
    qint64 depositId() const { return m_depositId; }

    QComboBox *accountBox() const { return m_account; }
    QLineEdit *dateEditor() const { return m_date; }
    QLineEdit *noteEditor() const { return m_note; }
    QTableWidget *chequeTable() const { return m_table; }
    QLabel *totalLabel() const { return m_total; }

    void OkClick();

private:
    SqlDatabase &m_database;
    QString m_user;
    QList<qint64> m_ids;
    QComboBox *m_account;
    QLineEdit *m_date;
    QLineEdit *m_note;
    QTableWidget *m_table;
    QLabel *m_total;
    qint64 m_depositId = 0;
};

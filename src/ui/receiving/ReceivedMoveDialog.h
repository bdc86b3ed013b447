#pragma once

#include "receiving/ReceivedStates.h"

#include <QDialog>
#include <QVariantMap>

#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;
class SqlDatabase;

// The next move of a received cheque: only the moves that can follow where
// it stands are offered; a deposit asks for our account, a return for the
// bank's reason, a transfer for the payee, his ID and the reason for payment.
// The cheque's history shows above. OK checks the move and keeps the dialog,
// with what was typed, when it is refused; the move is taken by the caller
// through the one writer.
class ReceivedMoveDialog : public QDialog
{
    Q_OBJECT

public:
    // `cheque`: the stored columns of the cheque by name.
    ReceivedMoveDialog(SqlDatabase &database, const QVariantMap &cheque, QWidget *parent = nullptr);

    // The move as given; nothing before OK.
    std::optional<ReceivedMove> move() const { return m_move; }

    QComboBox *moveBox() const { return m_moveBox; }
    QLineEdit *dateEditor() const { return m_date; }
    QComboBox *accountBox() const { return m_account; }
    QLineEdit *returnReasonEditor() const { return m_returnReason; }
    QLineEdit *holderNameEditor() const { return m_holderName; }
    QLineEdit *holderIdEditor() const { return m_holderId; }
    QComboBox *holderIdTypeBox() const { return m_holderIdType; }
    QComboBox *reasonBox() const { return m_reason; }
    QLineEdit *noteEditor() const { return m_note; }

    void OkClick();

private:
    void moveChosen();

    QComboBox *m_moveBox;
    QLineEdit *m_date;
    QWidget *m_deposit;
    QComboBox *m_account;
    QWidget *m_return;
    QLineEdit *m_returnReason;
    QWidget *m_transfer;
    QLineEdit *m_holderName;
    QLineEdit *m_holderId;
    QComboBox *m_holderIdType;
    QComboBox *m_reason;
    QLineEdit *m_note;
    SqlDatabase &m_database;
    QVariantMap m_cheque;
    std::optional<ReceivedMove> m_move;
};

// Fills `box` with our bank accounts, their code as data, "descr - acc_no
// (bank)" as text.
void FillOurAccountsBox(QComboBox *box, SqlDatabase &database);
// A date typed as yyyy/mm/dd (or yyyymmdd) as yyyymmdd; the text as typed
// otherwise, for the check to refuse.
QString TypedShamsiDate(const QString &text);

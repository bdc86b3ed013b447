#pragma once

#include "receiving/ReceivedChequeList.h"
#include "ui/kit/register/RegisterWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "چک هاي دريافتي": the cheques the business's customers pay with, newest
// register number first: the drawer with his ID, the drawer's bank and
// branch, the serial and Sayad identifier, amount, due date (or none), the
// day received and from whom, the reason, the drawer's credit colour at
// receipt with the day of the enquiry, the Sayad confirmation, a note, and
// where the cheque stands. A colour worse than the business takes without a
// question asks before the save. Where a cheque stands changes only by a
// move («حرکت چک»), among those its state allows; chosen cheques go to the
// bank together on a deposit list («ليست واگذاري»), printed for the bank's
// counter. The list can be narrowed to one state or to the cheques not yet
// confirmed, printed as it is narrowed, and shows the average due date
// («راس») of the chosen rows. Runs on its tab of the main window as
// "frmReceivedCheques".
class ReceivedChequesWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit ReceivedChequesWindow(QWidget *parent = nullptr);

    QLineEdit *drawerEditor() const { return m_drawer; }
    QLineEdit *drawerIdEditor() const { return m_drawerId; }
    QComboBox *drawerIdTypeBox() const { return m_drawerIdType; }
    QLineEdit *bankEditor() const { return m_bank; }
    QLabel *bankNameLabel() const { return m_bankName; }
    QLineEdit *branchEditor() const { return m_branch; }
    QLineEdit *serialEditor() const { return m_serial; }
    QLineEdit *sayadIdEditor() const { return m_sayadId; }
    QLineEdit *amountEditor() const { return m_amount; }
    QLineEdit *dueDateEditor() const { return m_dueDate; }
    QCheckBox *undatedBox() const { return m_undated; }
    QLineEdit *receivedDateEditor() const { return m_receivedDate; }
    QLineEdit *receivedFromEditor() const { return m_receivedFrom; }
    QComboBox *reasonBox() const { return m_reason; }
    QComboBox *colourBox() const { return m_colour; }
    QLineEdit *enquiryDateEditor() const { return m_enquiryDate; }
    QComboBox *confirmationBox() const { return m_confirmation; }
    QLineEdit *confirmReasonEditor() const { return m_confirmReason; }
    QLineEdit *noteEditor() const { return m_note; }
    QLabel *standingLabel() const { return m_standing; }
    QComboBox *statusFilterBox() const { return m_statusFilter; }
    QComboBox *policyBox() const { return m_policy; }
    QPushButton *moveButton() const { return m_move; }
    QPushButton *depositButton() const { return m_deposit; }
    QPushButton *printListButton() const { return m_printList; }
    QLabel *averageLabel() const { return m_average; }

    void BankLookupClick();
    // The bank's name beside its code.
    void RefreshBankName();
    // «حرکت چک»: the next move of the current cheque (ReceivedMoveDialog),
    // taken through the one writer.
    void MoveClick();
    // «ليست واگذاري»: the chosen cheques deposited together
    // (DepositListDialog), then their list printed.
    void DepositClick();
    // «چاپ ليست»: the cheques of the list, narrowed as it is, printed.
    void PrintListClick();
    // The list narrowed to the choice of the filter box.
    void StatusFilterChange();
    // The business's worst colour taken without a question, as chosen.
    void PolicyChange();
    // The average due date of the chosen rows, shown under the list.
    void RefreshAverage();

protected:
    void FormShow() override;
    QWidget *firstEditor() const override;
    void AfterInsert(RegisterRow &row) override;
    bool SaveRow(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;
    void Print() override;

private:
    QWidget *editorOf(const QString &field) const;
    // The filter box's choice.
    ReceivedChequeFilter chosenFilter() const;
    QList<qint64> chosenIds() const;

    QLineEdit *m_drawer;
    QLineEdit *m_drawerId;
    QComboBox *m_drawerIdType;
    QLineEdit *m_bank;
    QLabel *m_bankName;
    QLineEdit *m_branch;
    QLineEdit *m_serial;
    QLineEdit *m_sayadId;
    QLineEdit *m_amount;
    QLineEdit *m_dueDate;
    QCheckBox *m_undated;
    QLineEdit *m_receivedDate;
    QLineEdit *m_receivedFrom;
    QComboBox *m_reason;
    QComboBox *m_colour;
    QLineEdit *m_enquiryDate;
    QComboBox *m_confirmation;
    QLineEdit *m_confirmReason;
    QLineEdit *m_note;
    QLabel *m_standing;
    QComboBox *m_statusFilter;
    QComboBox *m_policy;
    QPushButton *m_move;
    QPushButton *m_deposit;
    QPushButton *m_printList;
    QLabel *m_average;
};

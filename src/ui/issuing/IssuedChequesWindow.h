#pragma once

#include "ui/designer/DesignerHost.h"
#include "ui/kit/register/RegisterWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The issued cheques, "چک هاي پرداختي": every cheque the business writes,
// newest register number first, with its bank, serial, amount, payee and
// dates. A new cheque gets its register number from the numbering rule
// "cheque_book_id_pay" when it is saved; the checks before saving may ask
// about a date in the past and a repeated cheque number. "چاپ چک" (Ctrl+P)
// opens the designer in print mode on the bank's active layout with the
// cheque's texts, on the window's third page; "رسيد چک" previews the
// receipt. Runs on its tab of the main window as "frmPay_chq".
//
// Beside these, each cheque may name the account it is drawn on: choosing
// the account fills in its bank and offers the next blank leaf of its open
// cheque book (prefix and number, still editable), and the save ties the
// cheque to the leaf its number falls on, refusing a spoiled, voided or
// already used leaf. A cheque carries its Sayad identifier, the payee's
// national code or legal-entity ID (not needed for a bearer cheque),
// whether and when it was registered in the Sayad system, and its status;
// each change of status is kept with its date, user and note. The list
// shows the status and the identifiers, can be narrowed to one status and
// printed as it is narrowed; a voided cheque is not printed.
//
// Every cheque printed is logged; the list shows how many times each was
// printed, and printing one printed before asks first. Several rows can be
// chosen and printed as one batch, and a series of instalments written.
class IssuedChequesWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit IssuedChequesWindow(QWidget *parent = nullptr);

    QLineEdit *bankEditor() const { return m_bank; }
    QLabel *bankNameLabel() const { return m_bankName; }
    QLineEdit *chequeNumberEditor() const { return m_chequeNumber; }
    QLineEdit *prefixEditor() const { return m_prefix; }
    QLineEdit *amountEditor() const { return m_amount; }
    QPlainTextEdit *payeeEditor() const { return m_payee; }
    QLineEdit *chequeDateEditor() const { return m_chequeDate; }
    QLineEdit *issueDateEditor() const { return m_issueDate; }
    QCheckBox *undatedBox() const { return m_undated; }
    QCheckBox *bearerBox() const { return m_bearer; }
    QComboBox *accountBox() const { return m_account; }
    QLabel *leafNote() const { return m_leafNote; }
    QLineEdit *sayadIdEditor() const { return m_sayadId; }
    QLineEdit *payeeIdEditor() const { return m_payeeId; }
    QCheckBox *sayadRegisteredBox() const { return m_sayadRegistered; }
    QLineEdit *sayadDateEditor() const { return m_sayadDate; }
    QComboBox *statusBox() const { return m_status; }
    QLineEdit *statusNoteEditor() const { return m_statusNote; }
    QComboBox *statusFilterBox() const { return m_statusFilter; }
    QComboBox *payeeIdTypeBox() const { return m_payeeIdType; }
    QComboBox *reasonBox() const { return m_reason; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *sayadFilterBox() const { return m_sayadFilter; }
    QPushButton *sayadStepButton() const { return m_sayadStep; }
    QPushButton *printListButton() const { return m_printList; }
    QPushButton *batchPrintButton() const { return m_batchPrint; }
    QPushButton *approveButton() const { return m_approve; }
    QPushButton *instalmentsButton() const { return m_instalments; }
    // The average due date («راس») of the rows chosen with Ctrl or Shift.
    QLabel *averageLabel() const { return m_average; }
    ChequeDesigner *designer() const { return m_host->designer(); }
    DesignerHost *printHost() const { return m_host; }
    // The numbering mode read when the window opened ("system": NextNumber).
    QString NumberingMode() const { return m_numberingMode; }

    // "چاپ چک": the current cheque on its bank's active layout, in the
    // designer in print mode.
    void PrintChequeClick();
    // "رسيد چک": the receipt of the current cheque.
    void ReceiptClick();
    // "کارت ثبت صياد": the Sayad registration card of the current cheque.
    void SayadCardClick();
    // The designer closed itself: back to the list.
    void DesignFormClose();
    void BankLookupClick();
    // The bank's name beside the bank code, from the edited or the current row.
    void RefreshBankName();
    // The account chosen in the account box: its bank, and the next blank
    // leaf of its open book offered for a new cheque or one without a number.
    void AccountChosen();
    // The list narrowed to the status chosen in the filter box.
    void StatusFilterChange();
    // The next step of the current cheque in the Sayad system, asked in
    // SayadStepDialog and taken through the one writer.
    void SayadStepClick();
    // "چاپ ليست": the cheques of the list, narrowed as it is, printed.
    void PrintListClick();
    // "چاپ گروهي": the chosen rows printed as one job (BatchPrintDialog), after
    // asking when some were printed before.
    void BatchPrintClick();
    // "اقساط": a series of cheques from an account's book (InstalmentDialog),
    // then, when the user wishes, printed as one batch.
    void InstalmentsClick();
    // "تاييد": the chosen rows approved by the user (ApproveCheque); shown
    // to the roles that approve.
    void ApproveClick();

    static constexpr int PrintPage = 2;

protected:
    void FormShow() override;
    QWidget *firstEditor() const override;
    void AfterInsert(RegisterRow &row) override;
    bool SaveRow(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;
    void Print() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void undatedToggled(bool undated);
    void bearerToggled(bool bearer);
    void showBearerPayee(bool bearer);
    QVariantMap shownCheque() const;
    // The register numbers of the chosen rows; throws `noneChosen` when
    // there are none.
    QStringList chosenIds(const QString &noneChosen) const;
    // Throws the reason the user's role may not print `cheque` as shown.
    static void refuseUnlessPrintable(const QVariantMap &cheque);
    void fillAccounts();
    void showAverageOfChosen();
    // The box of a column a refused save puts the focus on.
    QWidget *editorOf(const QString &field) const;

    QLineEdit *m_bank;
    QLabel *m_bankName;
    QLineEdit *m_chequeNumber;
    QLineEdit *m_prefix;
    QLineEdit *m_amount;
    QPlainTextEdit *m_payee;
    QLabel *m_chequeDateLabel;
    QLabel *m_chequeDateStar;
    QLineEdit *m_chequeDate;
    QLineEdit *m_issueDate;
    QCheckBox *m_undated;
    QCheckBox *m_bearer;
    QComboBox *m_account;
    QLabel *m_leafNote;
    QComboBox *m_payeeIdType;
    QComboBox *m_reason;
    QComboBox *m_kind;
    QComboBox *m_sayadFilter;
    QPushButton *m_sayadStep;
    QLineEdit *m_sayadId;
    QLineEdit *m_payeeId;
    QCheckBox *m_sayadRegistered;
    QLineEdit *m_sayadDate;
    QComboBox *m_status;
    QLineEdit *m_statusNote;
    QComboBox *m_statusFilter;
    QPushButton *m_printList;
    QPushButton *m_batchPrint;
    QPushButton *m_approve;
    QPushButton *m_instalments;
    QLabel *m_average;
    QWidget *m_printPage;
    DesignerHost *m_host;
    QString m_numberingMode;
    // The payee the row had when "حامل" was last ticked.
    QString m_rememberedPayee;
};

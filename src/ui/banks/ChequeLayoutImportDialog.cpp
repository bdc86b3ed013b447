/*
 * Asks where a cheque layout read from a file should go: which of the offered banks, and under
 * what description. The constructor describes the file's layout, fills the bank box from the banks
 * passed in, preselects the file's own bank when it is among them, and shows a note otherwise.
 * Accept and cancel close the dialog; choice() then reads back the boxes' current values.
 */
#include "ChequeLayoutImportDialog.h"

#include "desktop/KeyboardLayout.h"
#include "platform/notify/BidiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ChequeLayoutImportDialog::ChequeLayoutImportDialog(const SharedChequeLayout &shared, const QString &file,
                                                   const QList<BankWithoutLayout> &banks, QWidget *parent)
    : QDialog(parent)
    , m_file(new QLabel(this))
    , m_bankNote(new QLabel(this))
    , m_bank(new QComboBox(this))
    , m_descr(new QLineEdit(this))
    , m_import(new QPushButton(u"ورود"_qs, this))
{
    setObjectName(u"frmChequeLayoutImport"_qs);
    setWindowTitle(u"ورود الگوي چک"_qs);
    setLayoutDirection(Qt::RightToLeft);
    m_file->setObjectName(u"fileLabel"_qs);
    m_file->setWordWrap(true);
    // The bank's name in parentheses appears only when the file carries one.
    m_file->setText(u"فايل "_qs + Isolated(QFileInfo(file).fileName()) + u" : الگوي «"_qs + shared.layout.descr
                    + u"» براي بانک "_qs + QString::number(shared.layout.bank_code)
                    + (shared.bankName.isEmpty() ? QString() : u" ("_qs + shared.bankName + u')'));
    m_bank->setObjectName(u"bankBox"_qs);
    for (const BankWithoutLayout &bank : banks) {
        m_bank->addItem(QString::number(bank.bankCode) + u" - "_qs + bank.bankName, bank.bankCode);
        // When the file's bank is not in the list, the first bank stays chosen, as a combo box
        // chooses its first item when it is filled.
        if (bank.bankCode == shared.layout.bank_code)
            m_bank->setCurrentIndex(m_bank->count() - 1);
    }
    m_bankNote->setObjectName(u"bankNote"_qs);
    m_bankNote->setWordWrap(true);
    m_bankNote->setStyleSheet(u"color: #0059b3;"_qs);
    m_bankNote->setText(QStringLiteral("بانک %1 در اين برنامه نيست يا چک تعريف شده دارد؛ بانک ديگري انتخاب کنيد.")
                            .arg(shared.layout.bank_code));
    // Decided once here from the preselection. With an empty bank list, currentData is invalid and
    // reads as 0.
    m_bankNote->setVisible(m_bank->currentData().toInt() != shared.layout.bank_code);
    m_descr->setObjectName(u"descriptionEditor"_qs);
    m_descr->setMaxLength(100);
    m_descr->setText(shared.layout.descr);
    FollowKeyboard(m_descr, true);
    m_import->setObjectName(u"importButton"_qs);

    auto *form = new QFormLayout;
    form->addRow(u"بانک :"_qs, m_bank);
    form->addRow(u"شرح چک :"_qs, m_descr);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_import, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"انصراف"_qs, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_file);
    layout->addLayout(form);
    layout->addWidget(m_bankNote);
    layout->addWidget(buttons);
    // Fixed width of 460, with the height fitted to the wrapped labels and the form.
    resize(460, sizeHint().height());
}

ChequeLayoutImportChoice ChequeLayoutImportDialog::choice() const
{
    // An empty bank box gives invalid data, which toInt turns into bank code 0.
    return {m_bank->currentData().toInt(), m_descr->text()};
}

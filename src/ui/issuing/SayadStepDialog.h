#pragma once

#include "accounts/SayadStates.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class SqlDatabase;

// The next step of a cheque in the Sayad system: only the steps that can
// follow its state are offered; a transfer asks for the new holder, his ID
// and the reason, a rejection for why. The cheque's Sayad history shows
// above. The step is taken by the caller through the one writer.
class SayadStepDialog : public QDialog
{
    Q_OBJECT

public:
    SayadStepDialog(SqlDatabase &database, const QString &chequeId, SayadState state, QWidget *parent = nullptr);

    // The step as given; nothing before OK.
    std::optional<SayadStep> step() const { return m_step; }

    QComboBox *stepBox() const { return m_stepBox; }
    QPlainTextEdit *noteEditor() const { return m_note; }
    QLineEdit *holderNameEditor() const { return m_holderName; }
    QLineEdit *holderIdEditor() const { return m_holderId; }
    QComboBox *holderIdTypeBox() const { return m_holderIdType; }
    QComboBox *reasonBox() const { return m_reason; }

    void OkClick();

private:
    void stepChosen();

    QComboBox *m_stepBox;
    QPlainTextEdit *m_note;
    QWidget *m_transfer;
    QLineEdit *m_holderName;
    QLineEdit *m_holderId;
    QComboBox *m_holderIdType;
    QComboBox *m_reason;
    std::optional<SayadStep> m_step;
};

// A box of the Sayad reasons, "CODE text" each with its code as data, that
// finds a reason by any part of its text as it is typed; an empty first
// item for none.
void FillSayadReasonBox(QComboBox *box, SqlDatabase &database);
// A box of the payee ID types, an empty first item ("by its length") first.
void FillPayeeIdTypeBox(QComboBox *box);

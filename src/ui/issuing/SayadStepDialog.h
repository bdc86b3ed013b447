#pragma once

#include "accounts/SayadStates.h"

#include <QDialog>
#include <QVariant>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class SqlDatabase;

// The next step of a cheque in the Sayad system: only the steps that can
// follow its state are offered; a transfer asks for the new holder, his ID
// and the reason, a rejection for why. The cheque's Sayad history shows
// above. OK checks the step and keeps the dialog, with what was typed, when
// it is refused; the step is taken by the caller through the one writer.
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
    SqlDatabase &m_database;
    SayadState m_state;
    std::optional<SayadStep> m_step;
};

// A box of the Sayad reasons, "CODE text" each with its code as data, that
// finds a reason by any part of its text as it is typed; an empty first
// item for none. A reason no longer active is listed only as `keptCode`, the
// one a cheque already carries.
void FillSayadReasonBox(QComboBox *box, SqlDatabase &database, const QString &keptCode = {});
// The reason a box of FillSayadReasonBox holds: the item picked, or what was
// typed into it as it stands (an item's text, or else taken as a code, which
// the save checks), so that typing and not picking loses nothing; null for
// none.
QVariant ChosenSayadReason(const QComboBox *box);
// A box of the payee ID types, an empty first item ("by its length") first.
void FillPayeeIdTypeBox(QComboBox *box);

#pragma once

#include "ui/designer/DesignerHost.h"
#include "ui/kit/register/RegisterWindow.h"

class QLabel;
class QLineEdit;

// The cheque definitions, "معرفي چک": one cheque form per bank, with its
// paper size in millimetres, its scanned picture in ChequePic/ and a
// description. A new definition is entered on the edit page and starts from
// the default item layout; "تنظيم چک" opens the designer on the focused
// definition, hosted on the window's third page, where it takes every key
// name the main window sends. Runs on its tab of the main window as
// "frmChequeDef".
class ChequeLayoutsWindow : public RegisterWindow
{
    Q_OBJECT

public:
    explicit ChequeLayoutsWindow(QWidget *parent = nullptr);

    QLineEdit *bankCodeEditor() const { return m_bankCode; }
    QLabel *bankNameLabel() const { return m_bankName; }
    QLineEdit *widthEditor() const { return m_width; }
    QLineEdit *heightEditor() const { return m_height; }
    QLineEdit *pictureEditor() const { return m_picture; }
    QLineEdit *descriptionEditor() const { return m_descr; }
    // The designer while it shows on the design page, else null.
    ChequeDesigner *designer() const { return m_host->designer(); }
    DesignerHost *designHost() const { return m_host; }

    // "تنظيم چک": the designer in layout mode on the focused definition, with
    // the sample test data, on the design page with the toolbar hidden.
    void DesignClick();
    // The designer closed itself: back to the list, the row read again.
    void DesignFormClose();
    // The bank code's ellipsis: the bank lookup.
    void BankLookupClick();
    // The picture's ellipsis: the picture chooser.
    void PictureClick();
    // "صدور به فايل": the focused definition with its picture to a layout
    // file the user chooses, so that another program can import it.
    void ExportLayoutClick();
    // "ورود از فايل": a layout file the user chooses, checked whole, then
    // its bank and description asked (ChequeLayoutImportDialog) and written
    // as a new definition, which the list then shows focused. A refusal is
    // told and writes nothing; the dialog comes back with what was chosen.
    void ImportLayoutClick();
    // Leaving the bank code, after the lookup and when the list's row
    // changes: the bank's name in the label and, while inserting or when the
    // description is blank, "چک " and the name as the description.
    void BankCodeExit();

    // The payee the designer shows while a layout is set up: a sentence long
    // enough to need more than one line in the default payee box.
    static const QString SamplePayee;
    static constexpr Rials SampleAmount = 1'000'000'000;
    static constexpr int DesignPage = 2;

    // Why a definition may not be deleted: the first bank account that uses
    // it (number, account number, description).
    static QString DefinitionInUseMessage(const QVariant &account, const QVariant &accountNumber,
                                          const QVariant &description);

protected:
    QWidget *firstEditor() const override;
    void AfterInsert(RegisterRow &row) override;
    bool BeforePost(RegisterRow &row) override;
    bool CanDelete(const QVariantMap &current) override;
    QString DeleteQuestion(const QVariantMap &current) const override;
    void Print() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool passKeyName(const QString &keyName);

    QLineEdit *m_bankCode;
    QLabel *m_bankName;
    QLineEdit *m_width;
    QLineEdit *m_height;
    QLineEdit *m_picture;
    QLineEdit *m_descr;
    QWidget *m_designPage;
    DesignerHost *m_host;
};

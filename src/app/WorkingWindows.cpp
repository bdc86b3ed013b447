#include "WorkingWindows.h"

#include "ui/accounts/BankAccForm.h"
#include "ui/accounts/DueListForm.h"
#include "ui/accounts/LeafBookForm.h"
#include "ui/banks/BankForm.h"
#include "ui/banks/ChequeDefForm.h"
#include "ui/issuing/PayChequeForm.h"
#include "ui/printing/CalibrationForm.h"
#include "ui/printing/PrintLogForm.h"

const QList<WorkingWindowEntry> &WorkingWindows()
{
    static const QList<WorkingWindowEntry> windows = {
        {u"frmBank"_qs, u"بــــانــــک"_qs, [] { return new TfrmBank; }},
        {u"frmBankAcc"_qs, u"حساب بانکي"_qs, [] { return new TfrmBankAcc; }},
        {u"frmLeafBook"_qs, u"دسته چک"_qs, [] { return new TfrmLeafBook; }},
        {u"frmChequeDef"_qs, u"تنظيم چک"_qs, [] { return new TfrmChequeDef; }},
        {u"frmPay_chq"_qs, u"صدور چک"_qs, [] { return new TfrmPay_chq; }},
        {u"frmDueList"_qs, u"چک هاي سررسيد"_qs, [] { return new TfrmDueList; }},
        {u"frmPrinterCalibration"_qs, u"تنظيم چاپگر"_qs, [] { return new TfrmPrinterCalibration; }},
        {u"frmPrintLog"_qs, u"گزارش چاپ"_qs, [] { return new TfrmPrintLog; }},
    };
    return windows;
}

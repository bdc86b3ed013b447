/*
 * Holds one table, built on the first call and shared by every later call, that lists each working
 * window's key, caption and factory in the navigation bar's order. Each factory returns a new
 * window without a parent on every call.
 */
#include "WorkingWindows.h"

#include "ui/accounts/BankAccountsWindow.h"
#include "ui/accounts/CashFlowWindow.h"
#include "ui/accounts/ChequeBooksWindow.h"
#include "ui/accounts/DueChequesWindow.h"
#include "ui/banks/BanksWindow.h"
#include "ui/banks/ChequeLayoutsWindow.h"
#include "ui/issuing/IssuedChequesWindow.h"
#include "ui/printing/PrintLogWindow.h"
#include "ui/printing/PrinterCalibrationWindow.h"
#include "ui/receiving/ReceivedChequesWindow.h"
#include "ui/users/UsersWindow.h"

const QList<WorkingWindowEntry> &WorkingWindows()
{
    // As a function-local static, the table is built once on first use and lives until the program
    // ends, so the returned reference stays valid.
    static const QList<WorkingWindowEntry> windows = {
        {u"frmBank"_qs, u"بــــانــــک"_qs, [] { return new BanksWindow; }},
        {u"frmBankAcc"_qs, u"حساب بانکي"_qs, [] { return new BankAccountsWindow; }},
        {u"frmLeafBook"_qs, u"دسته چک"_qs, [] { return new ChequeBooksWindow; }},
        {u"frmChequeDef"_qs, u"تنظيم چک"_qs, [] { return new ChequeLayoutsWindow; }},
        {u"frmPay_chq"_qs, u"صدور چک"_qs, [] { return new IssuedChequesWindow; }},
        {u"frmReceivedCheques"_qs, u"چک هاي دريافتي"_qs, [] { return new ReceivedChequesWindow; }},
        {u"frmDueList"_qs, u"چک هاي سررسيد"_qs, [] { return new DueChequesWindow; }},
        {u"frmCashFlow"_qs, u"گردش نقدينگي"_qs, [] { return new CashFlowWindow; }},
        {u"frmPrinterCalibration"_qs, u"تنظيم چاپگر"_qs, [] { return new PrinterCalibrationWindow; }},
        {u"frmPrintLog"_qs, u"گزارش چاپ"_qs, [] { return new PrintLogWindow; }},
        {u"frmUsers"_qs, u"کاربران"_qs, [] { return new UsersWindow; }},
    };
    return windows;
}

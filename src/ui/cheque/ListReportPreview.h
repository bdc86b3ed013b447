#pragma once

class QWidget;

// Prepares the bank list (PrepareBankListReport) and shows it in the report
// engine's preview window (pages, zoom, print), modally. A failure is thrown
// before the window opens.
void ShowBankList(QWidget *parent = nullptr);

// The same for the list of cheque definitions (PrepareChequeDefListReport).
void ShowChequeDefList(QWidget *parent = nullptr);

// The cheques falling due (PrepareDueListReport).
struct DueList;
void ShowDueList(const DueList &list, QWidget *parent = nullptr);

// The issued cheques (PrepareIssuedListReport).
struct IssuedChequeList;
void ShowIssuedList(const IssuedChequeList &list, QWidget *parent = nullptr);

#pragma once

#include <QByteArrayList>
#include <QString>

// cheque-cli print-receipt: prints the receipt page of one issued cheque (a
// cheque_book row of a program folder's cheque.db, by its id) as the issued
// cheque register previews it, to a PDF file or a printer, without a window.
// Exit statuses and arguments as print-cheque (PrintArguments.h).
int runPrintReceipt(const QByteArrayList &args, int &argc, char **argv);

// The lines of --help that describe the command.
QString printReceiptUsage();

// cheque-cli print-card: prints the Sayad registration card of one issued
// cheque (SayadCard.h) the same way, with the same arguments and statuses.
int runPrintCard(const QByteArrayList &args, int &argc, char **argv);

// The lines of --help that describe the command.
QString printCardUsage();

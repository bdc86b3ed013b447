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

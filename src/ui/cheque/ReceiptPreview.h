#pragma once

#include <QString>

class QWidget;

// Prepares the receipt of the issued cheque `id` (PrepareChequeReceipt) and
// shows it in the report engine's preview window (pages, zoom, print),
// modally. A cheque not yet written to the database shows the page without
// its band. A failure (a missing template, an amount without words) is thrown
// before the window opens.
void ShowChequeReceipt(QWidget *parent, const QString &id);

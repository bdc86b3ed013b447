#pragma once

#include "cheque/ChequeComposer.h"

#include <QString>
#include <QStringList>

// The printer a cheque layout prints on from the designer's print button,
// when the user chose one other than the system's default. Printers are this
// machine's (their CUPS names), so the choice is kept in the user's settings
// (group layout_printers, keyed by the layout's id), not in the database an
// office may share.
QString RememberedPrinter(int layoutId);
// Keeps `printer` for the layout; an empty name goes back to the default.
void RememberPrinter(int layoutId, const QString &printer);

// Where the layout's cheques go: its remembered printer while the system
// still has it (`printers`: the system's printer names), else the default
// printer, so that a printer taken away never leaves a cheque unprinted.
ChequeOutput LayoutOutput(int layoutId, const QStringList &printers);

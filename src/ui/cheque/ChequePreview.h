#pragma once

#include "cheque/ChequePrintInput.h"

class QWidget;

// Composes the cheque as PrintCheque does and shows it in the report
// engine's preview window (pages, zoom, print), modally. Failures as for
// PrintCheque, before the window opens.
void PreviewCheque(const ChequePrintInput &input, QWidget *parent = nullptr);

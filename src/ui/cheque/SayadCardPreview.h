#pragma once

#include <QString>

class QWidget;

// Prepares the registration card of the issued cheque `id` (PrepareSayadCard)
// and shows it in the report engine's preview window (pages, zoom, print),
// modally. A cheque that is not there or has no Sayad identifier, and the
// other failures of PrepareSayadCard, are thrown before the window opens.
void ShowSayadCard(QWidget *parent, const QString &id);

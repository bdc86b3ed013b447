#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// cheque-cli print-cheque: composes one cheque of a layout in a program
// folder's cheque.db, as the designer's print button does once the designer
// has shown it, and writes it to a PDF file or sends it to a printer.
// Returns the exit status: 0 printed, 1 bad input (nothing written), 2 bad
// usage. `args` are the command's arguments as the process got them, bytes
// that must be UTF-8 (the file system's encoding): a value that is not is
// refused, never read with replacement characters. `argc` and `argv` are the
// process's, for the QGuiApplication that fonts and printing need.
int runPrintCheque(const QByteArrayList &args, int &argc, char **argv);

// The lines of --help that describe the command.
QString printChequeUsage();

// The ticked option boxes of --options: toman, slashes, perforation,
// no-erasure, comma-separated ("" for none). Throws UsageError for another
// name.
struct ChequeOptions;
ChequeOptions ParseOptionBoxes(const QString &list);

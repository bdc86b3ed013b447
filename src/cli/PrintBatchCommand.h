#pragma once

#include <QByteArrayList>
#include <QString>

// cheque-cli print-batch: the cheques of a CSV file (see BatchCsv.h) printed
// as one job into one PDF file or onto one printer, each on its own page.
// Every line is checked first: a bad one prints nothing and names its line
// and column. Returns the exit status: 0 printed, 1 bad input, 2 bad usage.
int runPrintBatch(const QByteArrayList &args, int &argc, char **argv);

// The lines of --help that describe the command.
QString printBatchUsage();

#pragma once

#include <QByteArrayList>
#include <QString>

// A cheque layout shared as a file (cheque/ChequeLayoutFile.h) from the
// command line. Both take "--program-dir DIR" and exit 0 when done, 1 when
// refused (nothing written, "error: " and the Persian reason on standard
// error), 2 on bad usage.
//
//   layout-export --id ID FILE         the layout ID with its picture to FILE
//   layout-import [--bank CODE] [--descr TEXT] FILE
//                                      FILE's layout as a new layout of the
//                                      bank CODE (default: the file's bank
//                                      code) named TEXT (default: the file's
//                                      description); its id printed
int runLayoutExport(const QByteArrayList &args, int &argc, char **argv);
int runLayoutImport(const QByteArrayList &args, int &argc, char **argv);

// The lines of --help that describe them.
QString layoutFileUsage();

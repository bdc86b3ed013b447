#pragma once

#include <QString>
#include <QStringList>

// The desktop calculator behind the button "ماشين حساب".

// Tried in this order when the user named no calculator.
QStringList DefaultCalculators();

// The command to run, program first and then its arguments: `configured`
// (a command line, e.g. "flatpak run org.gnome.Calculator") when it is set and
// its program is found, else the first default calculator found on the PATH.
// Empty when none is found.
QStringList FindCalculator(const QString &configured);

// Starts the calculator as a separate process and returns at once, without
// waiting for it. Returns an empty text when it started, otherwise the Persian
// message that tells the user what to do.
QString StartCalculator(const QString &configured);

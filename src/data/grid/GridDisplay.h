#pragma once

#include "GridColumn.h"

#include <QString>
#include <QVariant>

// How a grid shows a stored value. Money is grouped by threes with "," in
// Latin digits whatever the desktop's locale (1,500,000), as amounts are
// written on cheques; an eight-digit date yyyymmdd shows as yyyy/mm/dd and
// anything else as it is stored; flags and blobs show no text (a flag is a
// check box).
QString GridDisplayText(const GridColumn &column, const QVariant &value);
// The flag of a 0/1 column: anything but a number other than zero is clear.
bool GridFlagValue(const QVariant &value);

#pragma once

#include <QString>

#include <functional>

class DataGrid;

// Makes the grid's columns fill `width` (the window's client width): when
// they add up to less, a filler column with no field takes the rest less 20
// at the grid's left edge and the grid turns fit to width on, after which
// its columns share the viewport's width whatever its size and this call
// changes nothing. Columns wider than the window get no filler.
void FitGridColumns(DataGrid &grid, int width);

// Writes what the grid shows into a new .xlsx file in a folder of its own
// under the system's temporary folder, the sheet named after `title`, and
// hands it to the desktop's spreadsheet program. Column A is the grid's
// rightmost column, and so on towards the left, the filler column left out;
// row 1 holds the columns' captions, then every row the grid's filter lets
// through, in the grid's order, not only those read so far. The sheet reads
// right to left; stored numbers (amounts, codes, flags) are numbers, dates
// read as the grid shows them (1405/09/10).
//
// An export of more than a few hundred rows shows a progress window with a
// cancel button after half a second; the program keeps answering meanwhile.
// Throws GridExportCancelled when the user cancels and GridExportError when
// the file cannot be written or opened, with the Persian reason; neither
// leaves a file behind. Returns the file's path.
QString ExportGridToExcel(DataGrid &grid, const QString &title);

// How a finished export is shown: by default the desktop's program for
// .xlsx files (false when none takes it). Tests replace it to take the file.
using SpreadsheetOpener = std::function<bool(const QString &path)>;
// Returns the opener it replaced; an empty one restores the desktop's.
SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener opener);

namespace GridExportTesting {
// The delay before the progress window shows (500 ms in the program).
void setProgressDelay(int milliseconds);
} // namespace GridExportTesting

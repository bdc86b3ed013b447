#pragma once

#include "GridColumn.h"

#include "platform/notify/UserError.h"

#include <QList>
#include <QString>

#include <functional>

class GridStatement;
class SqlDatabase;

// An export that could not be written, or that the user cancelled; either
// way no file is left behind.
class GridExportError : public UserError
{
public:
    using UserError::UserError;
};

class GridExportCancelled : public GridExportError
{
public:
    GridExportCancelled();
};

// One column of the sheet, from column A on: the declared column it takes
// its values from (its position among the grid's columns, and the column
// itself). Its caption heads it (the field's name where it has none); a blob
// keeps its place with nothing in its header or its cells.
struct GridExportColumn
{
    int index = 0;
    GridColumn column;
};

// The most rows a sheet holds below its header.
constexpr qint64 GridExportMaxRows = 1048575;

// The sheet name a title gives: the characters a sheet name cannot hold
// ([ ] : * ? / \) become "_", at most 31 characters, "Sheet1" for none.
QString GridSheetName(const QString &title);

// Writes an .xlsx at `path` with one right-to-left sheet named after
// `title`: the columns' captions in row 1, then every row of `statement` in
// its order. Numbers stored as numbers are written as numbers, so that the
// sheet can sum them; a date as the grid shows it (1405/09/10); other text as
// text; nulls and blobs as empty cells. The sheet is written in constant
// memory (row by row, each row flushed to a temporary file), into a hidden
// file beside `path` that becomes `path` only when complete.
//
// `keepGoing(rowsWritten)` is asked every few hundred rows; false cancels.
// Throws GridExportCancelled, or GridExportError with the reason; neither
// leaves a file.
void WriteGridWorkbook(const QString &path, const QString &title, const QList<GridExportColumn> &columns,
                       SqlDatabase &database, const GridStatement &statement,
                       const std::function<bool(qint64 rowsWritten)> &keepGoing = {});

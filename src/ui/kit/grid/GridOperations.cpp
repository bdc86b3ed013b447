/*
 * Fills a window's width with a filler column, and exports a grid to an .xlsx file. The export
 * takes the shown declared columns in visual order and makes its own temporary folder. It then
 * writes every row of the model's statement through WriteGridWorkbook, whose callback moves a
 * progress window and reports a cancel. The folder is kept once writing ends, and the file goes to
 * the opener. The opener and the progress delay are process-wide statics that tests replace.
 */
#include "GridOperations.h"

#include "DataGrid.h"
#include "data/grid/GridFit.h"
#include "data/grid/GridWorkbook.h"

#include "platform/notify/BidiText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>

namespace {

SpreadsheetOpener &opener()
{
    // Empty until replaced; an empty opener means the desktop's.
    static SpreadsheetOpener current;
    return current;
}

int &progressDelay()
{
    static int delay = 500;
    return delay;
}

bool openWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString fileNameOf(const QString &title)
{
    QString name = title.trimmed();
    for (QChar &c : name) {
        // Slashes, backslashes and control characters become underscores, so "Bank/1" gives
        // "Bank_1.xlsx".
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            c = u'_';
    }
    // An empty name or one starting with a dot gets the prefix: an empty title gives
    // "export.xlsx", and ".x" gives "export.x.xlsx".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u"export"_qs);
    // The name is cut to 100 characters before the extension is added.
    return name.left(100) + u".xlsx"_qs;
}

} // namespace

SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener replacement)
{
    // Returning the previous opener lets a test put it back afterwards.
    SpreadsheetOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

void GridExportTesting::setProgressDelay(int milliseconds)
{
    progressDelay() = milliseconds;
}

void FitGridColumns(DataGrid &grid, int width)
{
    if (grid.fitToWidth())
        return;
    // Only the visible declared columns count, so an existing filler does not add to the sum.
    int sum = 0;
    for (int i = 0; i < grid.gridModel()->declaredColumnCount(); ++i) {
        if (!grid.isColumnHidden(i))
            sum += grid.columnWidth(i);
    }
    const std::optional<int> filler = GridFillerWidth(sum, width, grid.hasFillerColumn());
    // Without a filler width from GridFillerWidth, the columns stay as they are.
    if (!filler)
        return;
    // A filler left from earlier, with fit to width off, is only resized.
    if (grid.hasFillerColumn()) {
        grid.setColumnWidth(grid.fillerColumn(), *filler);
        return;
    }
    // The filler comes first, so that setFitToWidth records its width among the shares.
    grid.showFillerColumn(*filler);
    grid.setFitToWidth(true);
}

QString ExportGridToExcel(DataGrid &grid, const QString &title)
{
    GridTableModel &model = *grid.gridModel();
    // The columns as the grid shows them from its right edge on.
    QList<GridExportColumn> columns;
    const QHeaderView *header = grid.horizontalHeader();
    // Visual order, with hidden columns and the filler column skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= model.declaredColumnCount() || header->isSectionHidden(logical))
            continue;
        columns.append({logical, model.column(logical)});
    }

    // The Xs become a unique folder name. Until auto-remove is switched off below, a throw removes
    // the folder together with any part-written file.
    QTemporaryDir folder(QDir::tempPath() + u"/cheque-export-XXXXXX"_qs);
    if (!folder.isValid())
        throw GridExportError(u"پوشه موقت براي فايل اکسل ساخته نشد: "_qs + Isolated(folder.errorString()));
    const QString path = folder.filePath(fileNameOf(title));

    QProgressDialog progress(u"در حال نوشتن فايل اکسل ..."_qs, u"انصراف"_qs, 0,
                             int(std::min<qint64>(model.summary().count, INT_MAX)), grid.window());
    progress.setObjectName(u"exportProgress"_qs);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(progressDelay());
    // With these off, reaching the maximum neither hides nor resets the window, and a reset would
    // also clear wasCanceled.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // The first setValue starts the timer for the minimum duration, so the window appears only if
    // writing lasts longer.
    progress.setValue(0);

    WriteGridWorkbook(path, title, columns, model.database(), model.statement(), [&progress](qint64 written) {
        if (written > progress.maximum())
            progress.setMaximum(int(std::min<qint64>(written, INT_MAX)));
        progress.setValue(int(std::min<qint64>(written, INT_MAX)));
        // Handling events here lets the window show and take a click on its cancel button;
        // returning false tells the writer to stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.close();
    // The file is the user's now: it stays for the spreadsheet program, and
    // where none opens it the message names it.
    folder.setAutoRemove(false);

    const SpreadsheetOpener &open = opener();
    // A false result from either the replaced opener or the desktop throws, naming the written
    // file.
    if (!(open ? open(path) : openWithDesktop(path)))
        throw GridExportError(
            u"فايل اکسل "_qs + Isolated(path)
            + u" نوشته شد، اما برنامه‌اي براي باز کردن آن پيدا نشد."_qs);
    return path;
}

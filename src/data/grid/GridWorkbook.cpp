/*
 * Writes the rows of a GridStatement into an .xlsx file through libxlsxwriter. The workbook is
 * written into a hidden temporary file in the target's directory, which is synced to disk and then
 * renamed onto the target. Workbook closes the library's workbook on any exit, and RemovePartial
 * deletes the temporary file unless the export reached its end. Every failure is thrown as a
 * GridExportError whose message names the target path.
 */
#include "GridWorkbook.h"

#include "GridDisplay.h"
#include "GridStatement.h"

#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// keepGoing is asked once after every 256 written rows.
constexpr int RowsBetweenChecks = 256;
// A cell holds at most this many characters.
constexpr qsizetype MaxCellText = 32767;

QString failed(const QString &path, const QString &reason)
{
    return u"فايل اکسل "_qs + Isolated(path) + u" نوشته نشد: "_qs + reason;
}

QString libraryReason(lxw_error error)
{
    return Isolated(QString::fromUtf8(lxw_strerror(error)));
}

// Owns the workbook until it is closed: a cancelled or failed export still
// closes it (so its temporary files are released) and removes what it wrote.
class Workbook
{
public:
    Workbook(const QByteArray &path)
    {
        lxw_workbook_options options{};
        // In constant-memory mode libxlsxwriter takes the cells row by row, so the rows here are
        // written strictly in increasing order.
        options.constant_memory = LXW_TRUE;
        // workbook_new_opt returns null when it fails, which WriteGridWorkbook checks through
        // get().
        m_workbook = workbook_new_opt(path.constData(), &options);
    }
    ~Workbook()
    {
        // Closes a workbook still open when an export is cancelled or fails.
        if (m_workbook)
            workbook_close(m_workbook);
    }
    lxw_workbook *get() const { return m_workbook; }
    lxw_error close()
    {
        lxw_workbook *workbook = m_workbook;
        // The pointer is cleared first, so the destructor does not close the workbook a second
        // time.
        m_workbook = nullptr;
        return workbook_close(workbook);
    }

private:
    lxw_workbook *m_workbook = nullptr;
};

void writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QVariant &value, const QString &path)
{
    lxw_error error = LXW_NO_ERROR;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        error = worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
        break;
    case QMetaType::QString: {
        const QString text = value.toString();
        // An empty string is left as an empty cell.
        if (text.isEmpty())
            return;
        // Longer text is cut to MaxCellText UTF-16 units.
        error = worksheet_write_string(sheet, row, column, text.left(MaxCellText).toUtf8().constData(), nullptr);
        break;
    }
    default: // null and blobs
        return;
    }
    if (error != LXW_NO_ERROR)
        throw GridExportError(failed(path, libraryReason(error)));
}

// What a cell of `column` holds: a date as the grid shows it, since the
// sheet's own dates are Gregorian; nothing for a blob; the value otherwise.
QVariant cellValue(const GridColumn &column, const QVariant &value)
{
    switch (column.kind) {
    case GridColumnKind::Date:
        // A null date stays null, so writeCell leaves its cell empty.
        return value.isNull() ? value : QVariant(GridDisplayText(column, value));
    case GridColumnKind::Blob:
        return {};
    default:
        return value;
    }
}

void flushToDisk(const QString &path)
{
    // The file is reopened only to fsync it, so its contents are on disk before the rename makes
    // it the target.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw GridExportError(failed(path, u"فايل روي ديسک ثبت نشد."_qs));
    }
    ::close(fd);
}

} // namespace

GridExportCancelled::GridExportCancelled()
    : GridExportError(u"خروجي اکسل لغو شد و فايلي نوشته نشد."_qs)
{
}

QString GridSheetName(const QString &title)
{
    QString name = title.trimmed();
    for (QChar &c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    name = name.left(31);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name.isEmpty() ? u"Sheet1"_qs : name;
}

void WriteGridWorkbook(const QString &path, const QString &title, const QList<GridExportColumn> &columns,
                       SqlDatabase &database, const GridStatement &statement,
                       const std::function<bool(qint64 rowsWritten)> &keepGoing)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        throw GridExportError(failed(
            path, u"به جاي آن فايل ديگري هست که نمي‌توان جايگزينش کرد."_qs));

    // A name of its own beside the target, which libxlsxwriter then writes.
    QString partialPath;
    {
        // The XXXXXX is replaced by a unique suffix. The file sits in the target's own directory,
        // so the later rename stays within one file system.
        QTemporaryFile partial(target.absolutePath() + u"/."_qs + target.fileName() + u".XXXXXX"_qs);
        // The QTemporaryFile is closed at the end of this block, but its file stays for
        // libxlsxwriter to write over.
        partial.setAutoRemove(false);
        if (!partial.open())
            throw GridExportError(failed(path, u"پوشه "_qs + Isolated(target.absolutePath()) + u" نوشتني نيست."_qs));
        partialPath = partial.fileName();
    }
    struct RemovePartial
    {
        QString path;
        bool keep = false;
        ~RemovePartial()
        {
            if (!keep)
                QFile::remove(path);
        }
    } removePartial{partialPath};

    // Declared after removePartial, the workbook is destroyed first, so it is closed before the
    // temporary file is removed.
    Workbook workbook(QFile::encodeName(partialPath));
    if (!workbook.get())
        throw GridExportError(failed(path, u"فايل موقت ساخته نشد."_qs));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), GridSheetName(title).toUtf8().constData());
    if (!sheet)
        throw GridExportError(failed(path, u"نام برگه پذيرفته نشد."_qs));
    worksheet_right_to_left(sheet);

    lxw_row_t row = 0;
    // The header takes row 0 (row 1 in the sheet), and each column keeps its place k even when a
    // blob leaves its header empty.
    for (int k = 0; k < columns.size(); ++k) {
        const GridColumn &column = columns[k].column;
        if (column.kind != GridColumnKind::Blob)
            writeCell(sheet, row, lxw_col_t(k), column.caption.isEmpty() ? column.field : column.caption, path);
    }
    ++row;

    SqlQuery query(database);
    statement.prepareAllRows(query);
    qint64 written = 0;
    while (query.next()) {
        // Row 0 is the header, so data fills rows 1 to 1048575. Another query row after that
        // throws before anything is written to row 1048576.
        if (row > GridExportMaxRows)
            throw GridExportError(failed(
                path,
                u"يک برگه اکسل بيش از 1,048,575 رديف نمي‌گيرد؛ ليست را با فيلتر کوتاه‌تر کنيد."_qs));
        for (int k = 0; k < columns.size(); ++k)
            writeCell(sheet, row, lxw_col_t(k), cellValue(columns[k].column, query.value(columns[k].index + 1)), path);
        ++row;
        ++written;
        // Without a keepGoing the export is never cancelled.
        if (written % RowsBetweenChecks == 0 && keepGoing && !keepGoing(written))
            throw GridExportCancelled();
    }
    query.close();

    // The workbook is closed and finished before the file is flushed and renamed.
    const lxw_error closed = workbook.close();
    if (closed != LXW_NO_ERROR)
        throw GridExportError(failed(path, libraryReason(closed)));
    flushToDisk(partialPath);
    if (::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(path).constData()) != 0)
        throw GridExportError(failed(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Only here does the temporary file, now renamed to the target, survive RemovePartial.
    removePartial.keep = true;
}

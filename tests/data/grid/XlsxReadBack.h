/*
 * Opens an .xlsx file with libzip, copies out its workbook part and its first worksheet part, and
 * reads both with QXmlStreamReader. The result is an XlsxSheet holding the first sheet's name, its
 * right-to-left flag, the highest row number and each cell's text under its reference. ReadXlsx
 * calls XlsxPart for each part, and any failure to open or read returns a sheet with readable
 * false. CellRef builds references in the same form as the keys of cells, so tests can look cells
 * up by column and row.
 */
#pragma once

// Reads an .xlsx back for the tests: it is a zip of XML parts, so libzip and
// Qt's XML reader are enough. Only what the export writes is understood.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

struct XlsxCell
{
    // True when the cell has no t attribute or has t="n".
    bool number = false;
    QString text;
};

struct XlsxSheet
{
    bool readable = false;
    QString name;
    bool rightToLeft = false;
    // Cells by their reference ("A1", "AB7").
    QMap<QString, XlsxCell> cells;
    // The highest r attribute among the rows; 0 when the sheet has none.
    int lastRow = 0;

    // A reference that is not present gives a default cell: empty text, not a number.
    QString text(const QString &ref) const { return cells.value(ref).text; }
    bool isNumber(const QString &ref) const { return cells.value(ref).number; }
};

inline QByteArray XlsxPart(zip_t *archive, const char *name)
{
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    // The buffer is sized from the entry's stat; a short read returns an empty array, which the
    // caller treats as a missing part.
    QByteArray bytes(qsizetype(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return read == zip_int64_t(stat.size) ? bytes : QByteArray();
}

inline XlsxSheet ReadXlsx(const QString &path)
{
    XlsxSheet sheet;
    int error = 0;
    zip_t *archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return sheet;
    const QByteArray workbook = XlsxPart(archive, "xl/workbook.xml");
    const QByteArray data = XlsxPart(archive, "xl/worksheets/sheet1.xml");
    // The archive is closed only after both parts have been copied into byte arrays.
    zip_close(archive);
    if (workbook.isEmpty() || data.isEmpty())
        return sheet;

    QXmlStreamReader book(workbook);
    while (!book.atEnd()) {
        book.readNext();
        // Only the first sheet element's name is taken.
        if (book.isStartElement() && book.name() == u"sheet") {
            sheet.name = book.attributes().value(QLatin1StringView("name")).toString();
            break;
        }
    }

    QXmlStreamReader xml(data);
    QString ref;
    XlsxCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"sheetView")
                sheet.rightToLeft = xml.attributes().value(QLatin1StringView("rightToLeft")) == u"1";
            else if (xml.name() == u"row")
                sheet.lastRow = std::max(sheet.lastRow, xml.attributes().value(QLatin1StringView("r")).toInt());
            else if (xml.name() == u"c") {
                ref = xml.attributes().value(QLatin1StringView("r")).toString();
                const QStringView type = xml.attributes().value(QLatin1StringView("t"));
                // The cell is reset at each c element so that text from the previous cell does not
                // carry over.
                cell = XlsxCell{type.isEmpty() || type == u"n", {}};
            } else if (xml.name() == u"v" || xml.name() == u"t") {
                // Text from both v and t children is appended, so an inline string held in t is
                // read as well.
                cell.text += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"c") {
            // The cell is stored at its end tag, after all of its text has been gathered.
            sheet.cells.insert(ref, cell);
        }
    }
    // Only parse errors in the worksheet affect readable.
    sheet.readable = !xml.hasError();
    return sheet;
}

// The spreadsheet name of column k (from 0) and row r (from 1).
inline QString CellRef(int column, int row)
{
    QString letters;
    // Bijective base 26: column 0 gives k = 1 and "A"; column 27 gives k = 28, whose last letter
    // is (27 % 26) → "B", then k = 27 / 26 = 1 adds "A", giving "AB".
    for (int k = column + 1; k > 0; k = (k - 1) / 26)
        letters.prepend(QChar(u'A' + (k - 1) % 26));
    return letters + QString::number(row);
}

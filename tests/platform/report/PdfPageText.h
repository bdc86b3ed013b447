#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The words of one page of a PDF file as poppler's pdftotext reads them back,
// in millimetres from the page's top-left corner. A word's box runs from its
// first glyph's origin to its last glyph's advance, so it shows where the
// engine placed the text, not the ink.
//
// pdftotext gives right-to-left text as shaped glyphs (presentation forms),
// one "word" per glyph, left to right as they stand on the page; text()
// undoes that: it orders the words of a line from right to left, folds the
// presentation forms back into letters and puts a blank where glyphs do not
// touch, so that Persian text compares with the text that was printed.
class PdfPageText
{
public:
    struct Word
    {
        QString text;
        QRectF mm;
    };

    // Every page of the file; fails the current test when pdftotext cannot read it.
    static QList<PdfPageText> read(const QString &pdfPath);

    QSizeF sizeMm() const { return m_sizeMm; }
    const QList<Word> &words() const { return m_words; }

    // The words whose centre lies inside the region.
    QList<Word> wordsIn(const QRectF &regionMm) const;
    // The box around those words; null when there are none.
    QRectF extentIn(const QRectF &regionMm) const;
    // Their text, line by line from the top, lines joined by "\n".
    QString textIn(const QRectF &regionMm, bool rightToLeft) const;

private:
    QSizeF m_sizeMm;
    QList<Word> m_words;
};

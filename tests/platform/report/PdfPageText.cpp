/*
 * Runs pdftotext with -bbox and reads its XHTML output into one PdfPageText per page, every word
 * kept with its box converted from points to millimetres. wordsIn filters words by their centre,
 * extentIn unites the boxes of those words, and textIn groups them into lines and rebuilds each
 * line's text in reading order.
 */
#include "PdfPageText.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A point is 1/72 inch, so one point is about 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Glyphs of one word touch; a gap wider than this is a blank.
constexpr double kBlankGapMm = 0.3;

double attributeMm(const QXmlStreamAttributes &attributes, const QString &name)
{
    return attributes.value(name).toDouble() * kMmPerPoint;
}

} // namespace

QList<PdfPageText> PdfPageText::read(const QString &pdfPath)
{
    QProcess pdftotext;
    // The output file - sends the bbox XHTML to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // waitForFinished is also false when the program cannot start or overruns its default wait;
    // either way the test fails and no pages are returned.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdfPath.toStdString() << ": "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    QList<PdfPageText> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"page") {
            PdfPageText page;
            page.m_sizeMm = QSizeF(attributeMm(attributes, u"width"_qs), attributeMm(attributes, u"height"_qs));
            pages.append(page);
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QPointF topLeft(attributeMm(attributes, u"xMin"_qs), attributeMm(attributes, u"yMin"_qs));
            const QPointF bottomRight(attributeMm(attributes, u"xMax"_qs), attributeMm(attributes, u"yMax"_qs));
            pages.last().m_words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    if (xml.hasError())
        ADD_FAILURE() << "pdftotext output does not parse: " << xml.errorString().toStdString();
    return pages;
}

QList<PdfPageText::Word> PdfPageText::wordsIn(const QRectF &regionMm) const
{
    QList<Word> found;
    std::copy_if(m_words.begin(), m_words.end(), std::back_inserter(found),
                 [&](const Word &word) { return regionMm.contains(word.mm.center()); });
    return found;
}

QRectF PdfPageText::extentIn(const QRectF &regionMm) const
{
    QRectF extent;
    for (const Word &word : wordsIn(regionMm))
        extent = extent.isNull() ? word.mm : extent.united(word.mm);
    return extent;
}

QString PdfPageText::textIn(const QRectF &regionMm, bool rightToLeft) const
{
    QList<Word> words = wordsIn(regionMm);
    // Sorting by top lets each line be built in one pass down the page.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.mm.top() < b.mm.top(); });

    // A word belongs to the line whose height holds its vertical centre.
    QList<QList<Word>> lines;
    for (const Word &word : words) {
        // A word opens a new line when its centre lies below the bottom of the current line's
        // first word; a 4 mm word starting 1 mm lower has its centre 3 mm down and stays.
        if (lines.isEmpty() || word.mm.center().y() > lines.last().first().mm.bottom())
            lines.append(QList<Word>());
        lines.last().append(word);
    }

    QStringList texts;
    for (QList<Word> &line : lines) {
        std::sort(line.begin(), line.end(), [rightToLeft](const Word &a, const Word &b) {
            return rightToLeft ? a.mm.left() > b.mm.left() : a.mm.left() < b.mm.left();
        });
        QString text;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0) {
                // The gap is measured in reading direction; only gaps above 0.3 mm become a blank.
                const double gap = rightToLeft ? line[i - 1].mm.left() - line[i].mm.right()
                                               : line[i].mm.left() - line[i - 1].mm.right();
                if (gap > kBlankGapMm)
                    text += u' ';
            }
            // NFKC folds presentation forms back into plain letters.
            text += line[i].text.normalized(QString::NormalizationForm_KC);
        }
        texts.append(text);
    }
    return texts.join(u'\n');
}

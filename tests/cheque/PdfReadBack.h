#pragma once

// Reads a printed PDF back with poppler's tools: the words with their boxes
// (pdftotext -bbox), the font of each run of text (pdftohtml -xml), the page
// as pixels without anti-aliasing (pdftoppm), in which a box's fill shows
// its edges exactly, and the QR codes on it (zbarimg). Everything is
// millimetres from the page's top-left corner.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace PdfReadBack {

inline constexpr double kMmPerPoint = 25.4 / 72.0;

struct Word
{
    QString text;
    QRectF mm;
};

struct Page
{
    QSizeF mm;
    QList<Word> words;
};

inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

inline QString unescapeXml(QString text)
{
    text.replace(u"&lt;"_qs, u"<"_qs).replace(u"&gt;"_qs, u">"_qs).replace(u"&quot;"_qs, u"\""_qs);
    text.replace(u"&apos;"_qs, u"'"_qs).replace(u"&amp;"_qs, u"&"_qs);
    return text;
}

// A page's size and words (the first page unless told); an empty page when
// the file does not read.
inline Page readText(const QString &pdf, int number = 1)
{
    const QString page1 = QString::number(number);
    const QString xhtml =
        QString::fromUtf8(run(u"pdftotext"_qs, {u"-bbox"_qs, u"-f"_qs, page1, u"-l"_qs, page1, pdf, u"-"_qs}));
    Page page;
    static const QRegularExpression pageSize(uR"re(<page width="([\d.]+)" height="([\d.]+)">)re"_qs);
    if (const auto size = pageSize.match(xhtml); size.hasMatch())
        page.mm = QSizeF(size.captured(1).toDouble() * kMmPerPoint, size.captured(2).toDouble() * kMmPerPoint);
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>)re"_qs);
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
        const QPointF bottomRight(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
        page.words.append({unescapeXml(m.captured(5)), QRectF(topLeft, bottomRight)});
    }
    return page;
}

// The words whose middle lies inside a region, left to right.
inline QList<Word> wordsIn(const Page &page, const QRectF &mm)
{
    QList<Word> found;
    for (const Word &word : page.words) {
        if (mm.contains(word.mm.center()))
            found.append(word);
    }
    std::sort(found.begin(), found.end(), [](const Word &a, const Word &b) { return a.mm.left() < b.mm.left(); });
    return found;
}

// The words of a region joined left to right, with a blank where they stand
// apart; meant for Latin text and digits.
inline QString textIn(const Page &page, const QRectF &mm)
{
    QString text;
    double right = 0.0;
    for (const Word &word : wordsIn(page, mm)) {
        if (!text.isEmpty() && word.mm.left() - right > 0.3)
            text += u' ';
        text += word.text;
        right = word.mm.right();
    }
    return text;
}

struct FontRun
{
    QString text;
    QRectF mm;
    int points; // the size of the font
    bool bold;  // printed in a bold face (whose name says Bold)
};

// The first page's runs of text with the font each is printed in.
inline QList<FontRun> fontRuns(const QString &pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(u"page"_qs);
    run(u"pdftohtml"_qs,
        {u"-xml"_qs, u"-i"_qs, u"-q"_qs, u"-zoom"_qs, u"1"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, pdf, base});
    QFile file(base + u".xml"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(file.readAll());
    QHash<QString, int> sizes;
    static const QRegularExpression fontSpec(uR"re(<fontspec id="(\d+)" size="(\d+)")re"_qs);
    for (auto it = fontSpec.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        sizes.insert(m.captured(1), m.captured(2).toInt());
    }
    static const QRegularExpression text(
        uR"re(<text top="([\d.-]+)" left="([\d.-]+)" width="([\d.-]+)" height="([\d.-]+)" font="(\d+)">(.*?)</text>)re"_qs);
    static const QRegularExpression tags(u"<[^>]*>"_qs);
    QList<FontRun> runs;
    for (auto it = text.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const QRectF points(m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble());
        const QRectF mm(points.topLeft() * kMmPerPoint, points.size() * kMmPerPoint);
        // pdftohtml marks the text of a bold face with <b>.
        runs.append({unescapeXml(QString(m.captured(6)).remove(tags)), mm, sizes.value(m.captured(5), -1),
                     m.captured(6).startsWith(u"<b>"_qs)});
    }
    return runs;
}

// The page's text lines in reading order, as pdftotext gives them, with the
// Arabic presentation forms folded back to letters and the direction marks
// dropped, so that they compare with the texts the program printed.
inline QStringList lines(const QString &pdf, int page = 1)
{
    const QString number = QString::number(page);
    QString text = QString::fromUtf8(run(u"pdftotext"_qs, {u"-f"_qs, number, u"-l"_qs, number, pdf, u"-"_qs}));
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E]"_qs);
    text.remove(marks);
    QStringList result;
    for (const QString &line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            result.append(line);
    }
    return result;
}

// The number of pages of the file; 0 when it does not read.
inline int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(u"Pages:\\s+(\\d+)"_qs);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(run(u"pdfinfo"_qs, {pdf})));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The first page as pixels, without anti-aliasing, so that a fill's edge
// pixels carry its own colour.
inline QImage render(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(u"page"_qs);
    run(u"pdftoppm"_qs,
        {u"-r"_qs, QString::number(dpi), u"-aa"_qs, u"no"_qs, u"-aaVector"_qs, u"no"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs,
         u"1"_qs, u"-png"_qs, u"-singlefile"_qs, pdf, base});
    return QImage(base + u".png"_qs).convertToFormat(QImage::Format_RGB32);
}

// The data of the QR code on the first page byte for byte, as a phone would
// read it off the paper: the page rendered at `dpi` and read by zbarimg
// (which, told -Sbinary, neither converts the text nor ends it with a line
// break); empty when there is none.
inline QByteArray qrCodeData(const QString &pdf, int dpi = 200)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"page.png"_qs);
    if (!render(pdf, dpi).save(png))
        return {};
    return run(u"zbarimg"_qs, {u"--raw"_qs, u"-q"_qs, u"-Sdisable"_qs, u"-Sqrcode.enable"_qs, u"-Sbinary"_qs, png});
}

// The rectangle covered by pixels of exactly this colour; nullopt when none.
inline std::optional<QRectF> colorBox(const QImage &image, QColor color, int dpi)
{
    const QRgb wanted = color.rgb();
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != (wanted & 0xFFFFFF))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    const double mmPerPixel = 25.4 / dpi;
    return QRectF(left * mmPerPixel, top * mmPerPixel, (right + 1 - left) * mmPerPixel,
                  (bottom + 1 - top) * mmPerPixel);
}

} // namespace PdfReadBack

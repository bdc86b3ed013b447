// Draws the picture of a blank cheque that the program delivers in
// ChequePic/: a sheet of the common cheque size, 175 x 80 mm at 200 dots per
// inch, in a very light cream with a thin light border and nothing written on
// it. The designer stretches it over the canvas of a layout without a scanned
// picture, so it must stay light enough for the items to read on it.
//
// The JPEG is written beside the target under a name of its own and moved
// onto the target only when complete.

#include <QBuffer>
#include <QColor>
#include <QCommandLineParser>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kWidthMm = 175.0;
constexpr double kHeightMm = 80.0;
constexpr double kDotsPerInch = 200.0;
constexpr double kMmPerInch = 25.4;

QImage drawBlankCheque()
{
    const int width = int(std::lround(kWidthMm / kMmPerInch * kDotsPerInch));
    const int height = int(std::lround(kHeightMm / kMmPerInch * kDotsPerInch));
    QImage image(width, height, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(kDotsPerInch / kMmPerInch * 1000.0));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(QColor(255, 253, 244));

    // A thin border of a light grey-beige, 1 mm inside the edge.
    QPainter painter(&image);
    const double mm = kDotsPerInch / kMmPerInch;
    painter.setPen(QPen(QColor(222, 214, 196), std::max(1.0, 0.35 * mm)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(mm, mm, width - 2 * mm, height - 2 * mm));
    painter.end();
    return image;
}

bool writeJpeg(const QImage &image, const QString &out, QString &error)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) {
        error = u"the JPEG writer of Qt is missing"_qs;
        return false;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws the delivered picture of a blank cheque"_qs);
    parser.addHelpOption();
    parser.addOption({u"out"_qs, u"the JPEG file to write"_qs, u"file"_qs});
    parser.process(app);
    if (!parser.isSet(u"out"_qs)) {
        std::fprintf(stderr, "make-blank-cheque-picture: --out is required\n");
        return 2;
    }
    const QString out = parser.value(u"out"_qs);
    QString error;
    if (!writeJpeg(drawBlankCheque(), out, error)) {
        std::fprintf(stderr, "make-blank-cheque-picture: cannot write %s: %s\n", QFile::encodeName(out).constData(),
                     error.toUtf8().constData());
        return 1;
    }
    return 0;
}

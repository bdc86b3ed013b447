/*
 * Draws a byte string as a QR code in a black-on-white image. libqrencode encodes the data into a
 * square grid of modules, and QPainter fills one square for each dark module, shifted inward by a
 * four-module quiet zone.
 */
#include "QrCodeImage.h"

#include "ReportError.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kQuietZoneModules = 4;

struct QrCodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QImage QrCodeImage(const QByteArray &data, int pixelsPerModule)
{
    // Version 0 lets the library pick the smallest symbol that holds the data. A null result means
    // no QR code is large enough, which becomes a ReportError stating the byte count.
    const std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0, QR_ECLEVEL_M));
    if (!code)
        throw ReportError(QStringLiteral("کد QR ساخته نشد: متن آن (%1 بايت) براي کد QR بلند است.").arg(data.size()));

    const int modules = code->width;
    // For example, a 25-module symbol at 8 pixels to a module gives (25 + 2 * 4) * 8 = 264 pixels
    // a side.
    const int side = (modules + 2 * kQuietZoneModules) * pixelsPerModule;
    QImage image(side, side, QImage::Format_RGB32);
    // The white fill is both the quiet zone and every light module, so the loop paints only the
    // dark ones.
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each module tells black.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + kQuietZoneModules) * pixelsPerModule, (y + kQuietZoneModules) * pixelsPerModule,
                                 pixelsPerModule, pixelsPerModule, Qt::black);
        }
    }
    return image;
}

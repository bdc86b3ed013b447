#pragma once

#include <QByteArray>
#include <QImage>

// A QR code of `data`, taken as bytes (8-bit mode: UTF-8 text stays as it is),
// with the medium error correction level that a phone reads from a printed
// page, a quiet zone of four modules around it and `pixelsPerModule` pixels
// to a module, black on white. A page draws it scaled; at several pixels to a
// module, a smooth scaling blurs only the edges of the modules. Data too long
// for any QR code throws ReportError.
QImage QrCodeImage(const QByteArray &data, int pixelsPerModule = 8);

#pragma once

#include "ReportPreparedPage.h"

#include <QPainter>

// Paints prepared sheets. The painter's origin must be the sheet's top-left
// corner; report units become device pixels through the device's resolution,
// so the same sheet lands at the same millimetres on a printer, a PDF file, a
// preview or the screen. Text is laid out in the device's own metrics with
// design metrics, so its line breaks do not depend on the resolution.
class ReportPainter
{
public:
    explicit ReportPainter(QPainter &painter);

    void paintPage(const ReportPreparedPage &page);
    void paintTextBox(const ReportTextBox &box);
    void paintPictureBox(const ReportPictureBox &box);

private:
    QRectF toDevice(const QRectF &units) const;
    void paintFrame(const QRectF &rect, const ReportFrame &frame);

    QPainter &m_painter;
    double m_pixelsPerUnitX;
    double m_pixelsPerUnitY;
};

/*
 * Paints prepared pages onto a QPainter in template order. Report units are converted to device
 * pixels using the device's logical DPI. Text boxes are laid out with QTextLayout line by line,
 * aligned vertically and then drawn, or filled as glyph outlines when the target is a recorded
 * picture. Picture boxes are scaled to fit, and frames are drawn last over a text box's content.
 */
#include "ReportPainter.h"

#include "ReportUnits.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace {

Qt::Alignment qtAlignment(ReportHAlign align)
{
    // The sides are the sides seen on the page. QTextLayout takes them so;
    // AlignAbsolute says it wherever Qt would mirror them for right-to-left
    // text (QPainter::drawText, styles), should the drawing ever move there.
    switch (align) {
    case ReportHAlign::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case ReportHAlign::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case ReportHAlign::Center:
        return Qt::AlignHCenter;
    }
    // Reached only by a value outside the enum; such a value is centred.
    return Qt::AlignHCenter;
}

// "\r\n" is replaced first, so that it becomes one line break and not two. The line separator
// breaks a line inside a single QTextLayout paragraph.
QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

Qt::PenStyle qtPenStyle(ReportFrame::Style style)
{
    switch (style) {
    case ReportFrame::Style::Solid:
        return Qt::SolidLine;
    case ReportFrame::Style::Dash:
        return Qt::DashLine;
    case ReportFrame::Style::Dot:
        return Qt::DotLine;
    }
    return Qt::SolidLine;
}

} // namespace

ReportPainter::ReportPainter(QPainter &painter)
    : m_painter(painter)
{
    const QPaintDevice *device = painter.device();
    // Pixels per unit is the device DPI divided by the number of report units in an inch, computed
    // separately for each axis.
    const double unitsPerInch = ReportUnits::kMmPerInch * ReportUnits::kUnitsPerMm;
    m_pixelsPerUnitX = device->logicalDpiX() / unitsPerInch;
    m_pixelsPerUnitY = device->logicalDpiY() / unitsPerInch;
}

void ReportPainter::paintPage(const ReportPreparedPage &page)
{
    for (const ReportItem &item : page.items) {
        if (const auto *text = std::get_if<ReportTextBox>(&item))
            paintTextBox(*text);
        else if (const auto *picture = std::get_if<ReportPictureBox>(&item))
            paintPictureBox(*picture);
    }
}

QRectF ReportPainter::toDevice(const QRectF &units) const
{
    return QRectF(units.left() * m_pixelsPerUnitX, units.top() * m_pixelsPerUnitY, units.width() * m_pixelsPerUnitX,
                  units.height() * m_pixelsPerUnitY);
}

void ReportPainter::paintTextBox(const ReportTextBox &box)
{
    const QRectF rect = toDevice(box.geometry());
    if (box.fillColor().isValid())
        m_painter.fillRect(rect, box.fillColor());

    if (!box.text().isEmpty()) {
        QFont font(box.fontName());
        font.setPointSizeF(box.fontSize());
        font.setBold(box.fontBold());
        // No hinting and design metrics keep glyph advances independent of the device, so text
        // breaks into the same lines on screen and on paper.
        font.setHintingPreference(QFont::PreferNoHinting);

        QTextOption option(qtAlignment(box.hAlign()));
        option.setTextDirection(box.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(box.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        option.setUseDesignMetrics(true);

        QTextLayout layout(withLineSeparators(box.text()), font, m_painter.device());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        double textHeight = 0.0;
        layout.beginLayout();
        // Each line gets the full box width and sits directly below the one before it; textHeight
        // ends as the height of the whole block.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rect.width());
            line.setPosition(QPointF(0.0, textHeight));
            textHeight += line.height();
        }
        layout.endLayout();

        // For a box 100 pixels high with 40 pixels of text, the offset is 30 when centred and 60
        // at the bottom. Text taller than the box gives a negative offset, so it rises above the
        // top.
        double offset = 0.0;
        if (box.vAlign() == ReportVAlign::Center)
            offset = (rect.height() - textHeight) / 2.0;
        else if (box.vAlign() == ReportVAlign::Bottom)
            offset = rect.height() - textHeight;

        // An unset text colour prints black.
        const QColor colour = box.textColor().isValid() ? box.textColor() : QColor(Qt::black);
        const QPointF origin(rect.left(), rect.top() + offset);
        m_painter.save();
        if (m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Picture) {
            // The print preview records its pages and lays each recorded run
            // of text out again in the direction of its own window, which
            // moves the colons and numbers of Persian lines to the wrong
            // side. Outlines of the glyphs stay where they were laid out.
            QPainterPath outlines;
            for (const QGlyphRun &run : layout.glyphRuns()) {
                const QRawFont raw = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                // Both bounds are checked so that a glyph run with mismatched list lengths cannot
                // index past either list.
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                    outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
            }
            // Antialiasing is turned on because the text is now drawn as filled shapes.
            m_painter.setRenderHint(QPainter::Antialiasing);
            m_painter.fillPath(outlines.translated(origin), colour);
        } else {
            m_painter.setPen(colour);
            layout.draw(&m_painter, origin);
        }
        m_painter.restore();
    }

    // The frame comes after the fill and the text, so its lines are drawn on top of them.
    paintFrame(rect, box.frame());
}

void ReportPainter::paintPictureBox(const ReportPictureBox &box)
{
    // A picture box without an image draws nothing at all.
    if (box.image().isNull())
        return;
    const QRectF rect = toDevice(box.geometry());
    QSizeF size = box.image().size();
    // The image keeps its aspect ratio and is centred in the box, for example a 200 x 100 image in
    // a 50 x 50 box is drawn at 50 x 25, 12.5 pixels from the top.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(target, box.image());
    m_painter.restore();
}

void ReportPainter::paintFrame(const QRectF &rect, const ReportFrame &frame)
{
    if (!frame.isVisible())
        return;
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    // The line width is converted with the horizontal factor for all four sides.
    pen.setWidthF(frame.width * m_pixelsPerUnitX);
    pen.setStyle(qtPenStyle(frame.style));
    // Flat caps end each line exactly at the corner instead of extending past it.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.save();
    m_painter.setPen(pen);
    if (frame.sides & ReportFrame::Left)
        m_painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.sides & ReportFrame::Top)
        m_painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.sides & ReportFrame::Right)
        m_painter.drawLine(rect.topRight(), rect.bottomRight());
    if (frame.sides & ReportFrame::Bottom)
        m_painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    m_painter.restore();
}

/*
 * Builds the calibration page as report XML and loads it into a report engine. The page has
 * millimetre rulers along the cheque's top and left edges and five crosses, each labelled with its
 * centre's place on the paper. CalibrationMarks and PrepareCalibrationPage both take the crosses
 * from chequeMarks and the cheque's corner from chequeCorner, so the places returned for fitting
 * always match the labels printed.
 */
#include "CalibrationPage.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportUnits.h"

#include <cmath>

namespace {

// Keeps the corner crosses and their labels clear of the rulers, which are at most 5 mm long.
constexpr double kInset = 20.0; // mm from each corner of the cheque
constexpr double kArm = 3.0;    // half a cross, mm
constexpr double kLine = 0.6;   // line width, report units (about 0.16 mm)

QString number(double value)
{
    // Fixed two decimals keep the XML attributes free of exponent notation.
    return QString::number(value, 'f', 2);
}

// A line as the frame of an empty box: across (left side of a box with no
// width) or along (top side of a box with no height).
QString line(double leftMm, double topMm, double widthMm, double heightMm)
{
    // The box name is built from the position in tenths of a millimetre, so each tick gets its own
    // name. For example, line(3, 0, 0, 2) is named l30_0_0_20 and is framed on the left.
    const double u = ReportUnits::kUnitsPerMm;
    return QStringLiteral("      <text name=\"l%1_%2_%3_%4\" left=\"%5\" top=\"%6\" width=\"%7\" height=\"%8\" "
                          "frame=\"%9\" frameWidth=\"%10\"></text>\n")
        .arg(qRound(leftMm * 10))
        .arg(qRound(topMm * 10))
        .arg(qRound(widthMm * 10))
        .arg(qRound(heightMm * 10))
        .arg(number(leftMm * u), number(topMm * u), number(widthMm * u), number(heightMm * u),
             widthMm == 0 ? u"left"_qs : u"top"_qs, number(kLine));
}

QString label(const QString &name, double leftMm, double topMm, double widthMm, const QString &text, int size = 6,
              const QString &align = u"center"_qs)
{
    const double u = ReportUnits::kUnitsPerMm;
    // Every label is 4 mm high. Its text is HTML-escaped so it cannot break the XML.
    return QStringLiteral("      <text name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\" font=\"Tahoma\" "
                          "fontSize=\"%6\" hAlign=\"%7\" vAlign=\"center\" wordWrap=\"false\" "
                          "rightToLeft=\"false\">%8</text>\n")
        .arg(name, number(leftMm * u), number(topMm * u), number(widthMm * u), number(4 * u))
        .arg(size)
        .arg(align, text.toHtmlEscaped());
}

// The cross's centre on the cheque, from the cheque's corner.
QList<QPointF> chequeMarks(const ChequeDef &layout)
{
    // The far crosses are floored to whole millimetres. For example, a width of 175.5 puts the
    // right crosses at floor(155.5) = 155, and the centre cross at round(87.75) = 88.
    const double right = std::floor(layout.width - kInset);
    const double bottom = std::floor(layout.height - kInset);
    return {{kInset, kInset},
            {right, kInset},
            {kInset, bottom},
            {right, bottom},
            {std::round(layout.width / 2), std::round(layout.height / 2)}};
}

// Where the cheque's top-left corner lies on its paper, in millimetres: the
// margins the composer gives the paper.
QPointF chequeCorner(const ChequeDef &layout)
{
    // A throwaway page is used only to read the margins that SetChequePaper gives the paper.
    ReportPage page;
    SetChequePaper(page, layout);
    return {page.leftMargin(), page.topMargin()};
}

} // namespace

QList<CalibrationMark> CalibrationMarks(const ChequeDef &layout)
{
    // A cross's place on the paper is its place on the cheque plus the cheque's corner.
    const QPointF corner = chequeCorner(layout);
    QList<CalibrationMark> marks;
    for (const QPointF &mark : chequeMarks(layout))
        marks.append({mark + corner});
    return marks;
}

void PrepareCalibrationPage(ReportEngine &engine, const ChequeDef &layout)
{
    const QPointF corner = chequeCorner(layout);

    QString boxes;
    // The rulers: a tick every millimetre, longer every five, numbered every ten.
    for (int mm = 0; mm <= int(layout.width); ++mm) {
        // For example, mm 20 gets a 5 mm tick, mm 25 a 3.5 mm tick and mm 27 a 2 mm tick. Each
        // label sits 10 mm wide, centred on its tick, and shows the distance from the paper's edge
        // rather than from the cheque's.
        const double tick = mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0;
        boxes += line(mm, 0, 0, tick);
        if (mm % 10 == 0 && mm > 0)
            boxes += label(QStringLiteral("top%1").arg(mm), mm - 5, 5.5, 10, QString::number(mm + corner.x()));
    }
    for (int mm = 0; mm <= int(layout.height); ++mm) {
        const double tick = mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0;
        boxes += line(0, mm, tick, 0);
        if (mm % 10 == 0 && mm > 0)
            boxes += label(QStringLiteral("left%1").arg(mm), 5.5, mm - 2, 10, QString::number(mm + corner.y()), 6,
                           u"left"_qs);
    }
    int index = 0;
    for (const QPointF &mark : chequeMarks(layout)) {
        // Each cross has two 6 mm arms centred on the mark. Its label is offset 1 mm right and
        // down so it does not cover the centre.
        boxes += line(mark.x() - kArm, mark.y(), 2 * kArm, 0);
        boxes += line(mark.x(), mark.y() - kArm, 0, 2 * kArm);
        const QPointF onPaper = mark + corner;
        boxes += label(QStringLiteral("mark%1").arg(index++), mark.x() + 1, mark.y() + 1, 24,
                       QStringLiteral("%1, %2").arg(onPaper.x()).arg(onPaper.y()), 6, u"left"_qs);
    }
    const double u = ReportUnits::kUnitsPerMm;
    // The instruction spans from height/2 − 14 to height/2 − 4 mm. It therefore ends 1 mm above
    // the centre cross's upper arm and stays 30 mm from each side.
    boxes +=
        QStringLiteral("      <text name=\"how\" left=\"%1\" top=\"%2\" width=\"%3\" height=\"%4\" font=\"Tahoma\" "
                       "fontSize=\"8\" hAlign=\"center\" vAlign=\"center\">%5</text>\n")
            .arg(number(30 * u), number((layout.height / 2 - 14) * u), number((layout.width - 60) * u), number(10 * u),
                 u"فاصله مرکز هر علامت + را از لبه چپ و لبه بالاي کاغذ اندازه بگيريد؛ "
                 u"تفاوت آن با عددهاي کنار علامت، جابجايي چاپگر است."_qs);

    // A single title band as tall as the cheque holds every box.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n"
                                       "  <page name=\"Page1\">\n    <band name=\"Calibration\" kind=\"title\" "
                                       "height=\"%1\">\n%2    </band>\n  </page>\n</report>\n")
                            .arg(number(layout.height * u), boxes);
    engine.loadFromXml(xml.toUtf8(), u"calibration"_qs);
    // The paper is set only after loading, because the page exists only then. It must match
    // chequeCorner's margins so the labels stay true. Prepare comes last.
    SetChequePaper(engine.page(u"Page1"_qs), layout);
    engine.prepare();
}

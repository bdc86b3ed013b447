#pragma once

#include <QList>
#include <QPointF>
#include <QString>

class ChequeDef;
class ReportEngine;

// The page that measures a printer's feed error: on a layout's paper, where
// its cheques print, millimetre rulers along the cheque's top and left edges
// and crosses at known places, each labelled with where its centre should
// land, in millimetres from the paper's left and top edges. Printed with no offset, the distance measured with a ruler
// less the label's is the printer's offset, to be typed into the calibration window.

struct CalibrationMark
{
    QPointF paperMm; // the cross's centre, from the paper's left and top edges
};

// The crosses of the layout's page: 20 mm in from each corner of the cheque
// and one at its centre (whole millimetres).
QList<CalibrationMark> CalibrationMarks(const ChequeDef &layout);

// Loads the page into the engine and prepares it.
void PrepareCalibrationPage(ReportEngine &engine, const ChequeDef &layout);

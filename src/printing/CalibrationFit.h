#pragma once

#include <QList>
#include <QPointF>

// Where a printed page landed, solved from the calibration page's marks as
// read back from a scan: each mark's true place (where the page means it) and
// the place it was found, both in millimetres from the paper's left and top
// edges.
struct MarkPlaces
{
    QPointF truePlace;
    QPointF found;
};

// The printer's placement of the page: found = R(rotation) · diag(scaleX,
// scaleY) · true + offset, fitted by least squares over every mark, with what
// each mark leaves unexplained.
struct PagePlacement
{
    QPointF offsetMm;  // where the paper's corner (0, 0) landed
    double scaleX = 1; // 1 is true size
    double scaleY = 1;
    double rotationDegrees = 0; // clockwise on the page (y grows downwards)
    QList<double> residualsMm;  // each mark's distance from where the fit puts it

    // A scale or a rotation the printer's offset alone cannot make good:
    // beyond 0.2 % or 0.1°.
    bool needsScaleOrRotation() const;
};

inline constexpr double kScaleTolerance = 0.002;
inline constexpr double kRotationToleranceDegrees = 0.1;

// Fits the placement to the marks. Throws UserError, in Persian, for fewer
// than three marks or marks on one line, from which no placement follows.
PagePlacement FitPagePlacement(const QList<MarkPlaces> &marks);

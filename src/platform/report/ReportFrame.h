#pragma once

#include <QColor>

// The lines drawn along the edges of a box. A frame without sides draws
// nothing; the width is in report units.
struct ReportFrame
{
    enum Side { NoSide = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };
    enum class Style { Solid, Dash, Dot };

    int sides = NoSide;
    Style style = Style::Solid;
    double width = 1.0;
    QColor color = Qt::black;

    bool isVisible() const { return sides != NoSide && width > 0.0; }
    friend bool operator==(const ReportFrame &, const ReportFrame &) = default;
};

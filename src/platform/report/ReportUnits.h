#pragma once

// Positions and sizes inside a band are report units of 1/96 inch, the unit of
// the designer's screen pixels; the program obtains them from millimetres by
// multiplying with kUnitsPerMm. Converting back with the same factor keeps a
// layout's whole millimetres whole on paper. Paper sizes and margins are
// millimetres.
namespace ReportUnits {

inline constexpr double kUnitsPerMm = 3.77953;
inline constexpr double kMmPerInch = 25.4;

constexpr double fromMm(double mm)
{
    return mm * kUnitsPerMm;
}

constexpr double toMm(double units)
{
    return units / kUnitsPerMm;
}

} // namespace ReportUnits

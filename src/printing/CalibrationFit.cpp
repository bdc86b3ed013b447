#include "CalibrationFit.h"

#include "platform/notify/UserError.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Solves the 3×3 system m · x = v by Gaussian elimination with partial
// pivoting; false when it is (nearly) singular.
bool solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3> v, std::array<double, 3> &x)
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row) {
            if (std::abs(m[row][col]) > std::abs(m[pivot][col]))
                pivot = row;
        }
        if (std::abs(m[pivot][col]) < 1e-9)
            return false;
        std::swap(m[col], m[pivot]);
        std::swap(v[col], v[pivot]);
        for (int row = col + 1; row < 3; ++row) {
            const double factor = m[row][col] / m[col][col];
            for (int k = col; k < 3; ++k)
                m[row][k] -= factor * m[col][k];
            v[row] -= factor * v[col];
        }
    }
    for (int row = 2; row >= 0; --row) {
        double sum = v[row];
        for (int k = row + 1; k < 3; ++k)
            sum -= m[row][k] * x[k];
        x[row] = sum / m[row][row];
    }
    return true;
}

} // namespace

bool PagePlacement::needsScaleOrRotation() const
{
    return std::abs(scaleX - 1) > kScaleTolerance || std::abs(scaleY - 1) > kScaleTolerance
        || std::abs(rotationDegrees) > kRotationToleranceDegrees;
}

PagePlacement FitPagePlacement(const QList<MarkPlaces> &marks)
{
    const UserError tooFew(
        u"از نشانه هاي پيدا شده جاي صفحه به دست نمي آيد: دست کم سه نشانه که بر يک خط نباشند لازم است."_qs);
    if (marks.size() < 3)
        throw tooFew;
    // The general affine map, found = A · true + t, is two independent least
    // squares fits, one for each coordinate, over the same normal matrix. The
    // true places are taken from their mean so that the matrix stays well
    // conditioned for marks far from the corner.
    QPointF centre;
    for (const MarkPlaces &mark : marks)
        centre += mark.truePlace;
    centre /= double(marks.size());
    std::array<std::array<double, 3>, 3> normal{};
    std::array<double, 3> forX{}, forY{};
    for (const MarkPlaces &mark : marks) {
        const QPointF p = mark.truePlace - centre;
        const std::array<double, 3> row{p.x(), p.y(), 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                normal[i][j] += row[i] * row[j];
            forX[i] += row[i] * mark.found.x();
            forY[i] += row[i] * mark.found.y();
        }
    }
    std::array<double, 3> ax{}, ay{};
    if (!solve3(normal, forX, ax) || !solve3(normal, forY, ay))
        throw tooFew;
    const double a00 = ax[0], a01 = ax[1], a10 = ay[0], a11 = ay[1];
    // found = A · (true - centre) + c, so the paper's corner lands at
    // c - A · centre.
    const QPointF translation(ax[2] - a00 * centre.x() - a01 * centre.y(), ay[2] - a10 * centre.x() - a11 * centre.y());

    // A = R(θ) · [[sx, k], [0, sy]]: the rotation from A's first column, the
    // scales from A turned back by it; a shear k stays in the fit.
    PagePlacement placement;
    const double theta = std::atan2(a10, a00);
    placement.rotationDegrees = theta * 180 / std::numbers::pi;
    placement.scaleX = std::hypot(a00, a10);
    placement.scaleY = -std::sin(theta) * a01 + std::cos(theta) * a11;
    placement.offsetMm = translation;
    for (const MarkPlaces &mark : marks) {
        const QPointF p = mark.truePlace;
        const QPointF fitted(a00 * p.x() + a01 * p.y() + translation.x(), a10 * p.x() + a11 * p.y() + translation.y());
        placement.residualsMm.append(std::hypot(fitted.x() - mark.found.x(), fitted.y() - mark.found.y()));
    }
    return placement;
}

/*
 * Converts millimetres to designer pixels with round-half-to-even, and builds measuring fonts
 * without hinting, sized in 96-dpi pixels. Text widths go through a per-thread cache, which every
 * TextWidths for the same font key shares. Once kKeptWidths entries have been added across all
 * fonts, the whole cache is cleared.
 */
#include "DesignerMetrics.h"

#include <cmath>
#include <unordered_map>

namespace DesignerMetrics {

double nearest(double x)
{
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction < 0.5)
        return down;
    if (fraction > 0.5)
        return down + 1.0;
    // For example, 2.5 gives 2 and 3.5 gives 4; -2.5 gives floor -3 with fraction 0.5, and since
    // -3 is odd the result is -2.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int pixelsOf(double mm)
{
    return int(nearest(mm * kPixelsPerMm));
}

QFont font(const QString &name, int points, bool bold)
{
    QFont measuring(name);
    // For example, 8 points give 10.67, so 11 pixels; any size gives at least 1 pixel.
    measuring.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    measuring.setBold(bold);
    measuring.setHintingPreference(QFont::PreferNoHinting);
    return measuring;
}

double textWidth(const QFont &font, const QString &text)
{
    return TextWidths(font).of(text);
}

namespace {

struct KeptWidths
{
    // By QFont::key(); a node map, so that a font's widths stay where a
    // TextWidths holds them while other fonts are added.
    std::unordered_map<QString, QHash<QString, double>> byFont;
    qsizetype count = 0;
};

thread_local KeptWidths t_kept;

} // namespace

TextWidths::TextWidths(const QFont &font)
    : m_font(font)
    , m_known(&t_kept.byFont[font.key()])
{
}

double TextWidths::of(const QString &text)
{
    if (const auto known = m_known->constFind(text); known != m_known->cend())
        return *known;
    // The font metrics are built only on the first text not already in the cache.
    if (!m_metrics)
        m_metrics.emplace(m_font);
    const double width = m_metrics->horizontalAdvance(text);
    // Clearing the inner hashes instead of the map keeps every m_known pointer valid; texts
    // cleared out are measured again on their next use. The new width is inserted after the clear,
    // so it stays kept.
    if (t_kept.count >= kKeptWidths) {
        for (auto &[key, widths] : t_kept.byFont)
            widths.clear();
        t_kept.count = 0;
    }
    m_known->insert(text, width);
    ++t_kept.count;
    return width;
}

} // namespace DesignerMetrics

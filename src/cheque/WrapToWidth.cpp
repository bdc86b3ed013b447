#include "WrapToWidth.h"

#include "DesignerMetrics.h"

namespace {

constexpr QChar kBlank = u' ';
constexpr QChar kVav = u'\u0648'; // و
constexpr QChar kNun = u'\u0646'; // ن
constexpr QChar kYeh = u'\u064A'; // ي
constexpr QChar kDal = u'\u062F'; // د
constexpr QChar kMim = u'\u0645'; // م
constexpr QChar kTeh = u'\u062A'; // ت

// Positions count from 1, as the rule is stated; 0 is "before the text".
class Breaker
{
public:
    explicit Breaker(const QString &text)
        : m_text(text)
    {
    }

    qsizetype length() const { return m_text.size(); }

    // The character at a position; a null QChar outside the text.
    QChar at(qsizetype position) const
    {
        return position >= 1 && position <= m_text.size() ? m_text.at(position - 1) : QChar();
    }

    // The first blank or "و" after `position`, provided a blank follows it at
    // all; otherwise the end (length + 1) with no separator.
    std::pair<qsizetype, QChar> nextBreak(qsizetype position) const
    {
        if (m_text.indexOf(kBlank, position) < 0)
            return {m_text.size() + 1, QChar()};
        for (qsizetype p = position + 1; p <= m_text.size(); ++p) {
            const QChar c = at(p);
            if (c == kBlank || c == kVav)
                return {p, c};
        }
        return {m_text.size() + 1, QChar()}; // not reached: a blank follows
    }

    // A "و" that belongs to its word rather than joining two.
    bool vavInsideWord(qsizetype position) const
    {
        const QChar next = at(position + 1);
        const QChar previous = at(position - 1);
        if ((next == kNun && previous == kYeh) || (next == kDal && previous == kNun)
            || (next == kYeh && previous == kDal) || (next == kMim && previous == kTeh))
            return true;
        if (previous == kDal && position >= 3) {
            const QChar beforeDal = at(position - 2);
            return beforeDal == kBlank || beforeDal == kVav;
        }
        return false;
    }

    QString between(qsizetype start, qsizetype breakPosition) const
    {
        return m_text.mid(start, breakPosition - 1 - start);
    }

private:
    const QString &m_text;
};

} // namespace

WrappedText WrapToWidth(const QString &text, double maxWidth, const TextWidthMeasure &width)
{
    const Breaker breaker(text);
    WrappedText result;
    QString line;
    QChar previousSeparator;
    qsizetype start = 0;
    while (true) {
        auto [position, separator] = breaker.nextBreak(start);
        if (separator == kVav && breaker.vavInsideWord(position))
            std::tie(position, separator) = breaker.nextBreak(position);

        QString segment = breaker.between(start, position);
        if (!previousSeparator.isNull())
            segment.prepend(previousSeparator);
        if (width(line + segment) > maxWidth) {
            result.text += u"\r\n";
            line.clear();
            ++result.lines;
        }
        line += segment;
        result.text += segment;

        if (position > breaker.length())
            return result;
        previousSeparator = separator;
        start = position;
    }
}

WrappedText WrapToWidth(const QString &text, double maxWidth, const QFont &font)
{
    QFont measuring = font;
    if (font.pointSize() > 0)
        measuring = DesignerMetrics::font(font.family(), font.pointSize(), font.bold());
    else
        measuring.setHintingPreference(QFont::PreferNoHinting);
    DesignerMetrics::TextWidths widths(measuring);
    return WrapToWidth(text, maxWidth, [&widths](const QString &line) { return widths.of(line); });
}

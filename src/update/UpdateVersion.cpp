/*
 * Compares dotted version strings one component at a time. Each component splits into its leading
 * digits, stripped of zeros and compared by length and then as text, and the suffix after them,
 * compared as plain text.
 */
#include "UpdateVersion.h"

#include <QStringList>

namespace {

struct Component
{
    QString digits; // without leading zeros
    QString rest;
};

Component splitComponent(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    QString digits = text.left(end);
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0')
        ++zeros;
    // For "007b" this gives digits "7" and rest "b". An all-zero "000" gives empty digits, the
    // same as a missing component, so 1.3 equals 1.3.000.
    return {digits.mid(zeros), text.mid(end)};
}

// Numbers of any length, compared as digit strings so that none overflows.
int compareNumbers(const QString &a, const QString &b)
{
    // With leading zeros gone, the longer string is the larger number: "10" beats "3" on length
    // alone, so 1.10.0 is newer than 1.3.0.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.trimmed().split(u'.');
    const QStringList right = b.trimmed().split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Component x = splitComponent(i < left.size() ? left[i].trimmed() : QString());
        const Component y = splitComponent(i < right.size() ? right[i].trimmed() : QString());
        if (const int numbers = compareNumbers(x.digits, y.digits))
            return sign(numbers);
        if (const int rest = x.rest.compare(y.rest))
            return sign(rest);
    }
    return 0;
}

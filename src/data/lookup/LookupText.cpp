/*
 * Text rules for lookup lists: the kaf normalization, reading a popup row's column widths,
 * captioning and classifying query columns, and picking the field the search starts on. Each
 * function works only on its own arguments. The column widths and the search field throw
 * LookupError where the popup definition cannot be followed.
 */
#include "LookupText.h"

#include <QHash>
#include <QStringList>

QString NormalizeKaf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    QString result = text;
    result.replace(QChar(0x0643), QChar(0x06A9));
    return result;
}

bool IsNumberText(const QString &text)
{
    if (text.isEmpty())
        return false;
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return points <= 1;
}

std::optional<QList<int>> LookupColumnWidths(const QString &text, int columnCount)
{
    const QStringList entries = text.split(u',');
    // An empty text splits into one empty entry, so without the isEmpty test it would pass the
    // count check for a one-column list.
    if (text.isEmpty() || entries.size() != columnCount)
        return std::nullopt;
    for (const QString &entry : entries) {
        if (!IsNumberText(entry))
            return std::nullopt;
    }
    QList<int> widths;
    for (const QString &entry : entries) {
        bool whole = false;
        // Every entry has already passed IsNumberText, so only one with a point fails here: "90.5"
        // or "." makes toInt report false.
        const int width = entry.toInt(&whole);
        if (!whole)
            throw LookupError(QStringLiteral("پهناي ستون «%1» در تعريف منوي انتخابي عدد صحيح نيست.").arg(entry));
        widths.append(width);
    }
    return widths;
}

QString LookupFieldCaption(const QString &fieldName)
{
    // Keys are lower case, so "BANK_CODE" finds the bank_code caption, while an unknown "Code"
    // comes back as "Code", not lowered.
    static const QHash<QString, QString> captions{
        {u"bank_code"_qs, u"کد بانک"_qs},
        {u"bank_name"_qs, u"نام بانک"_qs},
    };
    // The engine's names do not heed case, nor do these.
    return captions.value(fieldName.toLower(), fieldName);
}

bool IsNameLikeField(const QString &fieldName)
{
    static const QStringList parts{u"descr"_qs, u"شرح"_qs, u"نام"_qs, u"remark"_qs, u"name"_qs};
    for (const QString &part : parts) {
        if (fieldName.contains(part, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int LookupSearchField(int fieldCount, int defaultSearchColumn)
{
    if (defaultSearchColumn < 1 || fieldCount < 1)
        throw LookupError(
            QStringLiteral(
                "ستون جستجوي منوي انتخابي (%1) در فهرست ستون‌ها نيست.")
                .arg(defaultSearchColumn));
    // Example: 3 fields and default 5 give index 2, the last field; default 2 gives index 1.
    return std::min(defaultSearchColumn, fieldCount) - 1;
}

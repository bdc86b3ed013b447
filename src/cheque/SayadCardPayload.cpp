/*
 * Writes and reads the text held in a registration card's QR code. The writer emits one
 * "key:value" line per field, in the fixed order of kKeys, with line breaks inside values turned
 * into blanks. The reader accepts only that exact layout, checks the identifier, date and amount,
 * and turns the slashed date back into yyyymmdd.
 */
#include "SayadCardPayload.h"

#include "texts/SolarHijri.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The key order fixes both the line order written and the line order the reader demands.
const QStringList kKeys = {u"sayad_id"_qs, u"date"_qs,          u"amount"_qs,     u"payee"_qs,
                           u"payee_id"_qs, u"payee_id_type"_qs, u"reason_code"_qs};

QString oneLine(QString value)
{
    // CR LF is matched first as a single break, so it becomes one blank rather than two.
    static const QRegularExpression breaks(u"\r\n|[\r\n\u2028\u2029]"_qs);
    return value.replace(breaks, u" "_qs);
}

} // namespace

QByteArray WriteSayadCardPayload(const SayadCardPayload &payload)
{
    const QStringList values = {payload.sayadId,
                                SolarHijri::SlashDate(payload.chequeDate),
                                QString::number(payload.amount),
                                payload.payee,
                                payload.payeeId,
                                payload.payeeIdType,
                                payload.reasonCode};
    QString text;
    for (qsizetype i = 0; i < kKeys.size(); ++i)
        text += kKeys[i] + u':' + oneLine(values[i]) + u'\n';
    return text.toUtf8();
}

std::optional<SayadCardPayload> ReadSayadCardPayload(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    // A final LF leaves an empty last piece: seven lines plus LF split into eight pieces, and this
    // drops the eighth.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Any extra or missing line, including an empty line between fields, rejects the whole text.
    if (lines.size() != kKeys.size())
        return std::nullopt;
    QStringList values;
    for (qsizetype i = 0; i < kKeys.size(); ++i) {
        const QString key = kKeys[i] + u':';
        // Each line must begin with its own key, in order; a value may itself contain colons.
        if (!lines[i].startsWith(key))
            return std::nullopt;
        values.append(lines[i].mid(key.size()));
    }
    static const QRegularExpression sayadId(u"^[0-9]{16}$"_qs);
    static const QRegularExpression date(u"^([0-9]{4})/([0-9]{2})/([0-9]{2})$"_qs);
    static const QRegularExpression amount(u"^[0-9]{1,15}$"_qs);
    const QRegularExpressionMatch dateParts = date.match(values[1]);
    // The identifier must be exactly 16 digits, the date empty or yyyy/mm/dd, and the amount 1 to
    // 15 digits; payee, ID, type and reason are not checked.
    if (!sayadId.match(values[0]).hasMatch() || (!values[1].isEmpty() && !dateParts.hasMatch())
        || !amount.match(values[2]).hasMatch())
        return std::nullopt;
    SayadCardPayload payload;
    payload.sayadId = values[0];
    if (dateParts.hasMatch())
        payload.chequeDate = dateParts.captured(1) + dateParts.captured(2) + dateParts.captured(3);
    // Fifteen digits at most always fit in a long long.
    payload.amount = values[2].toLongLong();
    payload.payee = values[3];
    payload.payeeId = values[4];
    payload.payeeIdType = values[5];
    payload.reasonCode = values[6];
    return payload;
}

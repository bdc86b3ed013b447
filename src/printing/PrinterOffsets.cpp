/*
 * Turns typed offsets into tenths of a millimetre, stores them per printer in printer_offset, and
 * installs a report-engine hook that reads each device's stored offset at print time. ParseOffset
 * and WritePrinterOffset pass through the same range check, and the table holds only non-zero
 * offsets.
 */
#include "PrinterOffsets.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <QRegularExpression>

#include <cmath>

namespace {

void checkRange(const PrinterOffset &offset)
{
    // Checked in tenths but reported in whole millimetres: 100 tenths reads as 10.
    if (std::abs(offset.dx) > kMaxOffsetTenths || std::abs(offset.dy) > kMaxOffsetTenths)
        throw OffsetError(
            QStringLiteral("جابجايي چاپگر بيش از %1 ميليمتر در هر سو پذيرفته نمي شود.").arg(kMaxOffsetTenths / 10));
}

} // namespace

PrinterOffset ParseOffset(const QString &text)
{
    // Persian digits read as digits; the blanks go, the point and the comma stay.
    QString compact;
    // Any digit becomes its ASCII digit, the Arabic decimal separator becomes a point, the Arabic
    // comma becomes a comma, and spaces are dropped. Anything else stays, so the pattern rejects
    // it. "۱٫۵ ، -۰٫۸" becomes "1.5,-0.8".
    for (const QChar c : text) {
        if (c.isDigit())
            compact += QChar(u'0' + c.digitValue());
        else if (c == u'٫')
            compact += u'.';
        else if (c == u'،')
            compact += u',';
        else if (!c.isSpace())
            compact += c;
    }
    static const QRegularExpression shape(u"^(-?\\d+(?:\\.\\d+)?),(-?\\d+(?:\\.\\d+)?)$"_qs);
    const QRegularExpressionMatch match = shape.match(compact);
    if (!match.hasMatch())
        throw OffsetError(
            QStringLiteral("جابجايي «%1» خوانده نشد؛ آن را به صورت X,Y به ميليمتر بنويسيد، مانند 1.5,-0.8.").arg(text));
    // Rounded to the nearest tenth with halves away from zero: 1.5,-0.8 gives dx 15 and dy -8. The
    // range is checked after rounding.
    const PrinterOffset offset{int(std::lround(match.captured(1).toDouble() * 10)),
                               int(std::lround(match.captured(2).toDouble() * 10))};
    checkRange(offset);
    return offset;
}

PrinterOffset ReadPrinterOffset(SqlDatabase &database, const QString &printer)
{
    SqlQuery query(database);
    query.prepare(u"select dx, dy from printer_offset where printer = :printer"_qs);
    query.bindValue(u":printer"_qs, printer);
    if (!query.next())
        return {};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

void WritePrinterOffset(SqlDatabase &database, const QString &printer, const PrinterOffset &offset, const QString &user,
                        const QString &date)
{
    checkRange(offset);
    SqlQuery query(database);
    // A zero offset removes the row rather than storing zeros, so a read gives zero either way.
    if (offset.isZero()) {
        query.prepare(u"delete from printer_offset where printer = :printer"_qs);
        query.bindValue(u":printer"_qs, printer);
        query.exec();
        return;
    }
    // An upsert on printer: one row per printer, with the latest change and its user replacing the
    // earlier ones.
    query.prepare(u"insert into printer_offset (printer, dx, dy, chg_user, chg_date) "
                  u"values (:printer, :dx, :dy, :user, :date) "
                  u"on conflict (printer) do update set dx = excluded.dx, dy = excluded.dy, "
                  u"chg_user = excluded.chg_user, chg_date = excluded.chg_date"_qs);
    query.bindValue(u":printer"_qs, printer);
    query.bindValue(u":dx"_qs, offset.dx);
    query.bindValue(u":dy"_qs, offset.dy);
    query.bindValue(u":user"_qs, user);
    query.bindValue(u":date"_qs, date);
    query.exec();
}

QList<StoredOffset> ReadPrinterOffsets(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select printer, dx, dy from printer_offset order by printer"_qs);
    QList<StoredOffset> offsets;
    while (query.next())
        offsets.append({query.value(0).toString(), {query.value(1).toInt(), query.value(2).toInt()}});
    return offsets;
}

void UseStoredPrinterOffsets(std::function<SqlDatabase *()> database)
{
    ReportEngine::setOffsetSource([database = std::move(database)](const QString &device) {
        // An empty function or a null connection gives no offset, and so does any standard
        // exception while reading, so the print goes on unshifted.
        SqlDatabase *connection = database ? database() : nullptr;
        if (!connection)
            return QPointF();
        try {
            return ReadPrinterOffset(*connection, device).mm();
        } catch (const std::exception &) {
            // An older database without the table, or one closed: no offset.
            return QPointF();
        }
    });
}

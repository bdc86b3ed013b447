/*
 * Records every cheque print in print_log and keeps the record and the print in step.
 * ChequePrintEntry builds a row, and RefuseUnstorable vets its text before anything prints.
 * PrintLogRows gives PrintCheque a commit step: it writes the rows in one transaction as the
 * output becomes final, and deletes those same rows by id if the output then fails.
 * ReadPrintHistory and ReprintQuestion read the log back to warn before a reprint.
 */
#include "PrintLog.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "texts/SolarHijri.h"

#include <QFileInfo>
#include <QTime>

namespace {

// A value outside the enum falls out of the switch and is stored as designer.
QString sourceCode(PrintSource source)
{
    switch (source) {
    case PrintSource::Designer:
        return u"designer"_qs;
    case PrintSource::Batch:
        return u"batch"_qs;
    case PrintSource::Cli:
        return u"cli"_qs;
    }
    return u"designer"_qs;
}

} // namespace

// Only ticked boxes appear, in the fixed order shown and joined without spaces: toman and
// no-erasure ticked give "toman,no-erasure", and none ticked gives an empty text.
QString OptionsText(const ChequeOptions &options)
{
    QStringList ticked;
    if (options.toman)
        ticked.append(u"toman"_qs);
    if (options.slashes)
        ticked.append(u"slashes"_qs);
    if (options.perforation)
        ticked.append(u"perforation"_qs);
    if (options.noErasure)
        ticked.append(u"no-erasure"_qs);
    return ticked.join(u',');
}

void RecordPrint(SqlDatabase &database, const PrintLogEntry &entry)
{
    SqlQuery query(database);
    query.prepare(u"insert into print_log (cheque_id, layout_id, amount, payee, output, options, dx, dy, source, "
                  u"print_user, print_date, print_time) values (:cheque, :layout, :amount, :payee, :output, "
                  u":options, :dx, :dy, :source, :user, :date, :time)"_qs);
    // An empty register number or user is stored as NULL. A print outside the register therefore
    // never matches the cheque_id comparisons in the count queries below.
    query.bindValue(u":cheque"_qs, entry.chequeId.isEmpty() ? QVariant() : QVariant(entry.chequeId));
    query.bindValue(u":layout"_qs, entry.layoutId);
    query.bindValue(u":amount"_qs, entry.amount);
    query.bindValue(u":payee"_qs, entry.payee);
    query.bindValue(u":output"_qs, entry.output);
    query.bindValue(u":options"_qs, OptionsText(entry.options));
    query.bindValue(u":dx"_qs, entry.offset.dx);
    query.bindValue(u":dy"_qs, entry.offset.dy);
    query.bindValue(u":source"_qs, sourceCode(entry.source));
    query.bindValue(u":user"_qs, entry.user.isEmpty() ? QVariant() : QVariant(entry.user));
    query.bindValue(u":date"_qs, entry.date);
    query.bindValue(u":time"_qs, entry.time);
    query.exec();
}

QString PayeeFault(const QString &payee)
{
    // The checks run in the order NUL, length, code page, and the first one that fails gives the
    // message; an empty text means the payee can be stored.
    if (payee.contains(QChar(0)))
        return u"در وجه نويسه NUL دارد که در متن چک جايي ندارد؛ آن را برداريد."_qs;
    if (payee.size() > kPayeeMaxLength) {
        return QStringLiteral("در وجه %1 نويسه دارد و بيش از %2 نويسه پذيرفته نيست؛ آن را کوتاه کنيد.")
            .arg(payee.size())
            .arg(kPayeeMaxLength);
    }
    try {
        Cp1256::encode(payee);
    } catch (const EncodingError &error) {
        return u"در وجه: "_qs + error.message();
    }
    return {};
}

void RefuseUnstorable(const PrintLogEntry &entry)
{
    // The payee is vetted before the output and the user, and only the first fault found is
    // thrown.
    if (const QString fault = PayeeFault(entry.payee); !fault.isEmpty())
        throw UserError(fault);
    try {
        Cp1256::encode(entry.output);
    } catch (const EncodingError &error) {
        throw UserError(
            QStringLiteral(
                "نام خروجي %1 در گزارش چاپ نگه داشته نمي‌شود: %2 نام ديگري "
                "بدهيد.")
                .arg(Isolated(entry.output), error.message()));
    }
    try {
        Cp1256::encode(entry.user);
    } catch (const EncodingError &error) {
        throw UserError(
            QStringLiteral("نام کاربر %1 در گزارش چاپ نگه داشته نمي‌شود: %2")
                .arg(Isolated(entry.user), error.message()));
    }
}

void PrintLogRows::add(const PrintLogEntry &entry)
{
    // The entry is vetted before it is queued, so a refused entry throws out of add and never
    // reaches write.
    RefuseUnstorable(entry);
    m_entries.append(entry);
}

OutputCommit PrintLogRows::commit()
{
    // Both callbacks capture this, not a copy of the rows, so they act on whatever add queued
    // before the output commits.
    return {[this] { write(); }, [this] { revoke(); }};
}

void PrintLogRows::write()
{
    // Cleared first, so that revoke deletes only the row ids of the latest write, one for each
    // queued entry.
    m_written.clear();
    SqlTransaction transaction(m_database);
    for (const PrintLogEntry &entry : std::as_const(m_entries)) {
        RecordPrint(m_database, entry);
        m_written.append(m_database.lastInsertRowId());
    }
    transaction.commit();
}

void PrintLogRows::revoke()
{
    SqlTransaction transaction(m_database);
    SqlQuery query(m_database);
    query.prepare(u"delete from print_log where id = :id"_qs);
    for (const qint64 id : std::as_const(m_written)) {
        query.reset();
        query.bindValue(u":id"_qs, id);
        query.exec();
    }
    transaction.commit();
    // Emptied after the commit, so a second revoke, or a revoke with no write before it, deletes
    // nothing.
    m_written.clear();
}

QString LoggedOutput(const ChequeOutput &output, const QString &device)
{
    // A PDF target is logged as its absolute path, so the same file written from different working
    // folders logs one name.
    return output.kind == ChequeOutput::Kind::Pdf ? QFileInfo(output.target).absoluteFilePath() : device;
}

PrintLogEntry ChequePrintEntry(SqlDatabase &database, const QString &chequeId, const ChequePrintInput &input,
                               const ChequeOutput &output, PrintSource source, const QString &user,
                               std::optional<PrinterOffset> offset)
{
    const QString device = OutputDeviceName(output, u"چک"_qs);
    PrintLogEntry entry;
    entry.chequeId = chequeId;
    entry.layoutId = input.layoutId;
    entry.amount = input.amount;
    entry.payee = input.payee;
    entry.output = LoggedOutput(output, device);
    entry.options = {input.toman, input.slashes, input.perforation, input.noErasure};
    // An offset given by the caller is the one printed with and is logged as it is; otherwise the
    // offset stored under the device name is logged, which is zero when none is stored.
    entry.offset = offset ? *offset : ReadPrinterOffset(database, device);
    entry.source = source;
    entry.user = user;
    entry.date = SolarHijri::TodayShamsi();
    entry.time = QTime::currentTime().toString(u"HH:mm:ss"_qs);
    return entry;
}

void PrintLoggedCheque(SqlDatabase &database, const QString &reportsFolder, const QString &chequeId,
                       const ChequePrintInput &input, const ChequeOutput &output, PrintSource source,
                       const QString &user, std::optional<PrinterOffset> offset)
{
    PrintLogRows rows(database);
    // The row is built and vetted before PrintCheque runs, so an unstorable row throws before
    // anything is printed.
    rows.add(ChequePrintEntry(database, chequeId, input, output, source, user, offset));
    PrintCheque(database, reportsFolder, input, output, rows.commit(),
                offset ? std::optional(offset->mm()) : std::nullopt);
}

PrintHistory ReadPrintHistory(SqlDatabase &database, const QString &chequeId)
{
    SqlQuery query(database);
    // One query gives the count over all of the cheque's rows together with its latest row,
    // ordered by date, then time, then id, which breaks ties within one second. With no rows,
    // next() is false and count stays 0.
    query.prepare(u"select (select count(*) from print_log where cheque_id = :cheque), print_date, print_time, "
                  u"coalesce(print_user, ''), output from print_log where cheque_id = :cheque "
                  u"order by print_date desc, print_time desc, id desc limit 1"_qs);
    query.bindValue(u":cheque"_qs, chequeId);
    PrintHistory history;
    if (query.next()) {
        history.count = query.value(0).toInt();
        history.lastDate = query.value(1).toString();
        history.lastTime = query.value(2).toString();
        history.lastUser = query.value(3).toString();
        history.lastOutput = query.value(4).toString();
    }
    return history;
}

QString ReprintQuestion(const PrintHistory &history)
{
    // Zero prints give an empty text, meaning no question; a print with no stored user names "?".
    if (history.count == 0)
        return {};
    return QStringLiteral("اين چک پيش از اين %1 بار چاپ شده است؛ آخرين بار در %2 ساعت %3 به دست %4. دوباره چاپ شود؟")
        .arg(history.count)
        .arg(SolarHijri::SlashDate(history.lastDate), history.lastTime,
             Isolated(history.lastUser.isEmpty() ? u"?"_qs : history.lastUser));
}

QString PrintCountExpression()
{
    // A correlated subquery that works only inside a select over a table named cheque_book; it
    // gives 0 for a cheque never printed.
    return u"(select count(*) from print_log where print_log.cheque_id = cheque_book.id)"_qs;
}

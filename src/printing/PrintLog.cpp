#include "PrintLog.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "texts/StoM.h"

#include <QTime>

namespace {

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

void RecordChequePrint(SqlDatabase &database, const QString &chequeId, const ChequePrintInput &input,
                       const ChequeOutput &output, PrintSource source, const QString &user,
                       std::optional<PrinterOffset> offset)
{
    const QString device = OutputDeviceName(output, u"چک"_qs);
    PrintLogEntry entry;
    entry.chequeId = chequeId;
    entry.layoutId = input.layoutId;
    entry.amount = input.amount;
    entry.payee = input.payee;
    entry.output = output.kind == ChequeOutput::Kind::Pdf ? output.target : device;
    entry.options = {input.toman, input.slashes, input.perforation, input.noErasure};
    entry.offset = offset ? *offset : ReadPrinterOffset(database, device);
    entry.source = source;
    entry.user = user;
    entry.date = TStoM::TodayShamsi();
    entry.time = QTime::currentTime().toString(u"HH:mm:ss"_qs);
    RecordPrint(database, entry);
}

PrintHistory ReadPrintHistory(SqlDatabase &database, const QString &chequeId)
{
    SqlQuery query(database);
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
    if (history.count == 0)
        return {};
    return QStringLiteral("اين چک پيش از اين %1 بار چاپ شده است؛ آخرين بار در %2 ساعت %3 به دست %4. دوباره چاپ شود؟")
        .arg(history.count)
        .arg(TStoM::SlashDate(history.lastDate), history.lastTime,
             Isolated(history.lastUser.isEmpty() ? u"?"_qs : history.lastUser));
}

QString PrintCountExpression()
{
    return u"(select count(*) from print_log where print_log.cheque_id = cheque_book.id)"_qs;
}

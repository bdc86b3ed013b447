/*
 * Plans and records a series of instalment cheques. InstalmentDates steps the dates either by
 * Shamsi month, with the day clamped to each month's length, or by a fixed number of days.
 * SplitAmount divides the total into equal parts. CreateInstalments checks the request, then saves
 * one issued cheque per instalment on successive leaves inside one transaction, which it commits
 * only after every instalment is saved.
 */
#include "Instalments.h"

#include "accounts/AccountNames.h"
#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "cheque/ChequeTexts.h"
#include "issuing/IssuedChequeRules.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "texts/IdentityNumbers.h"
#include "texts/SolarHijri.h"
#include "texts/TextError.h"

namespace {

QString shamsiOf(int year, int month, int day)
{
    // Produces the zero-padded form yyyymmdd.
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

} // namespace

QStringList InstalmentDates(const QString &first, int count, InstalmentStep step, int everyDays)
{
    if (count < 1 || count > kMaxInstalments)
        throw InstalmentError(QStringLiteral("تعداد اقساط بايد از 1 تا %1 باشد.").arg(kMaxInstalments));
    if (step == InstalmentStep::EveryDays && everyDays < 1)
        throw InstalmentError(u"فاصله اقساط بايد دست کم يک روز باشد."_qs);
    QDate start;
    // Parsing validates the first date. A failure is re-thrown as InstalmentError.
    try {
        start = SolarHijri::DateFromShamsi(first);
    } catch (const InvalidNumberError &) {
        throw InstalmentError(u"تاريخ نخستين قسط را درست وارد کنيد."_qs);
    }
    // The fields are then read by position as yyyymmdd.
    const int year = first.left(4).toInt();
    const int month = first.mid(4, 2).toInt();
    const int day = first.right(2).toInt();
    QStringList dates;
    for (int i = 0; i < count; ++i) {
        if (step == InstalmentStep::Monthly) {
            // For example, month 11 with i = 3 gives months = 13, which becomes month 2 of the
            // following year. A day of 31 in a month whose length is 30 becomes 30.
            const int months = month - 1 + i;
            const int y = year + months / 12;
            const int m = months % 12 + 1;
            const int last = ChequeTexts::ShamsiMonthLength(y, m);
            // A length of 0 marks a year outside the program's calendar.
            if (last == 0)
                throw InstalmentError(u"تاريخ اقساط از سال هاي تقويم برنامه بيرون مي رود."_qs);
            dates.append(shamsiOf(y, m, std::min(day, last)));
        } else {
            const int days = step == InstalmentStep::Weekly ? 7 : everyDays;
            // Instalment 0 falls on the first date itself. The product is taken in qint64 so large
            // gaps cannot overflow int.
            dates.append(SolarHijri::ShamsiFromDate(start.addDays(qint64(days) * i)));
        }
    }
    return dates;
}

QList<Rials> SplitAmount(Rials total, int count)
{
    if (total <= 0)
        throw InstalmentError(u"مبلغ کل را وارد کنيد."_qs);
    if (count < 1 || total < count)
        throw InstalmentError(u"مبلغ کل براي اين تعداد قسط کم است."_qs);
    // For example, 100 in 3 parts gives 34, 33, 33: the remainder goes to the first part. Since
    // total ≥ count is required, no part is zero.
    QList<Rials> parts(count, total / count);
    parts[0] += total % count;
    return parts;
}

QStringList CreateInstalments(const IssuedChequeContext &context, const InstalmentRequest &request)
{
    SqlDatabase &database = context.database;
    // A bearer cheque needs no payee name.
    if (request.payee.trimmed().isEmpty() && !request.bearer)
        throw InstalmentError(u"در وجه را وارد کنيد."_qs);
    const QStringList dates = InstalmentDates(request.firstDate, request.count, request.step, request.everyDays);
    const QList<Rials> amounts = SplitAmount(request.total, request.count);
    // An empty payee id is stored as a null column.
    const QString payeeId = request.payeeId.trimmed().isEmpty() ? QString() : ReadPayeeId(request.payeeId).id;
    const std::optional<qint64> bank = AccountBank(database, request.account);
    if (!bank)
        throw InstalmentError(u"حساب را از حساب هاي بانکي انتخاب کنيد؛ بانک حساب بايد ثبت شده باشد."_qs);

    QStringList ids;
    SqlTransaction transaction(database);
    // The next leaf is offered anew for each instalment. Any throw inside the loop skips the
    // commit below.
    for (int i = 0; i < request.count; ++i) {
        LeafOffer leaf;
        try {
            leaf = OfferNextLeaf(database, request.account);
        } catch (const LeafError &error) {
            throw InstalmentError(QStringLiteral("براي قسط %1 برگ چک نماند: %2").arg(i + 1).arg(error.message()));
        }
        IssuedChequeRow cheque;
        cheque.values = {{u"perfix"_qs, leaf.prefix},
                         {u"chq_no"_qs, QString::number(leaf.number)},
                         {u"tran_date"_qs, context.today},
                         {u"chq_date"_qs, dates[i]},
                         {u"with_date"_qs, 1},
                         {u"amount"_qs, amounts[i]},
                         {u"vajh"_qs, request.bearer ? kBearerPayee : request.payee.trimmed()},
                         {u"hamel"_qs, request.bearer ? 1 : 0},
                         {u"bank_id"_qs, *bank},
                         {u"bank_acc"_qs, request.account},
                         {u"payee_id"_qs, payeeId.isEmpty() ? QVariant() : QVariant(payeeId)},
                         {u"status"_qs, StatusCode(ChequeStatus::Issued)}};
        cheque.statusNote = u"قسط "_qs + QString::number(i + 1);
        // The series was seen whole in its window, its dates and its leaves
        // chosen by the program: nothing is asked cheque by cheque.
        const IssuedChequeSaved saved = SaveIssuedCheque(context, cheque);
        // The save's refusal is reported with the instalment's number.
        if (!saved.saved)
            throw InstalmentError(QStringLiteral("قسط %1 ثبت نشد: %2").arg(i + 1).arg(saved.refusal));
        ids.append(saved.id);
    }
    transaction.commit();
    return ids;
}

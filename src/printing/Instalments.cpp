#include "Instalments.h"

#include "accounts/AccountNames.h"
#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "cheque/ChequeTexts.h"
#include "data/DataModule.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/IdentityNumbers.h"
#include "texts/StoM.h"
#include "texts/TextError.h"

namespace {

QString shamsiOf(int year, int month, int day)
{
    return QStringLiteral("%1%2%3").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
}

} // namespace

QStringList InstalmentDates(const QString &first, int count, InstalmentStep step, int everyDays)
{
    if (count < 1 || count > kMaxInstalments)
        throw InstalmentError(QStringLiteral("تعداد اقساط بايد از 1 تا %1 باشد.").arg(kMaxInstalments));
    if (step == InstalmentStep::EveryDays && everyDays < 1)
        throw InstalmentError(u"فاصله اقساط بايد دست کم يک روز باشد."_qs);
    QDate start;
    try {
        start = TStoM::DateFromShamsi(first);
    } catch (const InvalidNumberError &) {
        throw InstalmentError(u"تاريخ نخستين قسط را درست وارد کنيد."_qs);
    }
    const int year = first.left(4).toInt();
    const int month = first.mid(4, 2).toInt();
    const int day = first.right(2).toInt();
    QStringList dates;
    for (int i = 0; i < count; ++i) {
        if (step == InstalmentStep::Monthly) {
            const int months = month - 1 + i;
            const int y = year + months / 12;
            const int m = months % 12 + 1;
            const int last = ChequeTexts::ShamsiMonthLength(y, m);
            if (last == 0)
                throw InstalmentError(u"تاريخ اقساط از سال هاي تقويم برنامه بيرون مي رود."_qs);
            dates.append(shamsiOf(y, m, std::min(day, last)));
        } else {
            const int days = step == InstalmentStep::Weekly ? 7 : everyDays;
            dates.append(TStoM::ShamsiFromDate(start.addDays(qint64(days) * i)));
        }
    }
    return dates;
}

QList<qint64> SplitAmount(qint64 total, int count)
{
    if (total <= 0)
        throw InstalmentError(u"مبلغ کل را وارد کنيد."_qs);
    if (count < 1 || total < count)
        throw InstalmentError(u"مبلغ کل براي اين تعداد قسط کم است."_qs);
    QList<qint64> parts(count, total / count);
    parts[0] += total % count;
    return parts;
}

QStringList CreateInstalments(const InstalmentRequest &request)
{
    SqlDatabase &database = DM->Connection();
    if (request.payee.trimmed().isEmpty() && !request.bearer)
        throw InstalmentError(u"در وجه را وارد کنيد."_qs);
    const QStringList dates = InstalmentDates(request.firstDate, request.count, request.step, request.everyDays);
    const QList<qint64> amounts = SplitAmount(request.total, request.count);
    const QString payeeId = request.payeeId.trimmed().isEmpty() ? QString() : CheckedPayeeId(request.payeeId);
    const std::optional<qint64> bank = AccountBank(database, request.account);
    if (!bank)
        throw InstalmentError(u"حساب را از حساب هاي بانکي انتخاب کنيد؛ بانک حساب بايد ثبت شده باشد."_qs);

    const QString today = TStoM::TodayShamsi();
    QStringList ids;
    SqlTransaction transaction(database);
    for (int i = 0; i < request.count; ++i) {
        LeafOffer leaf;
        try {
            leaf = OfferNextLeaf(database, request.account);
        } catch (const LeafError &error) {
            throw InstalmentError(QStringLiteral("براي قسط %1 برگ چک نماند: %2").arg(i + 1).arg(error.message()));
        }
        QVariantMap row{{u"perfix"_qs, leaf.prefix},
                        {u"chq_no"_qs, QString::number(leaf.number)},
                        {u"tran_date"_qs, today},
                        {u"chq_date"_qs, dates[i]},
                        {u"with_date"_qs, 1},
                        {u"amount"_qs, amounts[i]},
                        {u"vajh"_qs, request.bearer ? u"حامل"_qs : request.payee.trimmed()},
                        {u"hamel"_qs, request.bearer ? 1 : 0},
                        {u"bank_id"_qs, *bank},
                        {u"bank_acc"_qs, request.account},
                        {u"book_id"_qs, leaf.bookId},
                        {u"leaf_no"_qs, leaf.number},
                        {u"payee_id"_qs, payeeId.isEmpty() ? QVariant() : QVariant(payeeId)},
                        {u"status"_qs, StatusCode(ChequeStatus::Issued)},
                        {u"add_user"_qs, request.user},
                        {u"add_date"_qs, today}};
        const QString id = DM->NextNumber(QString(), u"cheque_book_id_pay"_qs, QString(), row);
        row.insert(u"id"_qs, id);
        SqlQuery insert(database);
        QStringList names;
        QStringList places;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names.append(it.key());
            places.append(u':' + it.key());
        }
        insert.prepare(u"insert into cheque_book ("_qs + names.join(u", "_qs) + u") values ("_qs
                       + places.join(u", "_qs) + u')');
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            insert.bindValue(u':' + it.key(), it.value());
        insert.exec();
        RecordStatusChange(database, id, {ChequeStatus::Issued, today, request.user, u"قسط "_qs + QString::number(i + 1)});
        ids.append(id);
    }
    transaction.commit();
    return ids;
}

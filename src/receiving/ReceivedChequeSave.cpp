/*
 * Validates and writes received cheques, moves them between states, and groups several into one
 * deposit slip, keeping a history row for each state change. A save runs a fixed chain of checks
 * over a copy of the edited values. Each check normalises its fields in place, and the first
 * refusal stops the chain with a message and the field to focus. The status columns are written
 * only by takeMove, which updates the cheque and appends a log row. Moves and deposits run inside
 * inTransaction, so a thrown error undoes their writes.
 */
#include "ReceivedChequeSave.h"

#include "accounts/SayadReasons.h"
#include "data/register/RegisterRowWrite.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "texts/IdentityNumbers.h"
#include "texts/SolarHijri.h"

#include <optional>

namespace {

// A failed check: the user's message (empty when the user declined a question) and the column to
// focus.
struct Refusal
{
    QString message;
    QString field;
};

QString trimmedText(const QVariantMap &values, const QString &field)
{
    return values.value(field).toString().trimmed();
}

// An empty text is stored as null.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Binds each entry of bound by name and returns the first column of the first row, or 0 when there
// is no row.
qint64 countOf(SqlDatabase &database, const QString &sql, const QVariantMap &bound)
{
    SqlQuery query(database);
    query.prepare(sql);
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        query.bindValue(it.key(), it.value());
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The name is trimmed and required. An empty ID clears both the ID and its type. Otherwise
// ReadPayeeId reads the ID against the stored type code, and its result replaces both fields. Its
// IdentityNumberError becomes a refusal on drawer_id.
std::optional<Refusal> checkDrawer(QVariantMap &values)
{
    const QString name = trimmedText(values, u"drawer_name"_qs);
    if (name.isEmpty())
        return Refusal{u"نام صادرکننده چک را وارد کنيد"_qs, u"drawer_name"_qs};
    values.insert(u"drawer_name"_qs, name);
    const QString id = trimmedText(values, u"drawer_id"_qs);
    if (id.isEmpty()) {
        SetKeepingNull(values, u"drawer_id"_qs, QVariant());
        SetKeepingNull(values, u"drawer_id_type"_qs, QVariant());
        return std::nullopt;
    }
    try {
        const TypedPayeeId typed = ReadPayeeId(id, PayeeIdTypeFromCode(values.value(u"drawer_id_type"_qs).toString()));
        values.insert(u"drawer_id"_qs, typed.id);
        values.insert(u"drawer_id_type"_qs, PayeeIdTypeCode(typed.type));
    } catch (const IdentityNumberError &error) {
        return Refusal{error.message(), u"drawer_id"_qs};
    }
    return std::nullopt;
}

std::optional<Refusal> checkBank(SqlDatabase &database, QVariantMap &values)
{
    // A non-numeric code and an unknown code get the same refusal. The parsed number replaces the
    // text, and an empty branch is stored as null.
    bool number = false;
    const qint64 bank = trimmedText(values, u"bank_code"_qs).toLongLong(&number);
    if (!number
        || countOf(database, u"select count(bank_code) from bank where bank_code = :code"_qs, {{u":code"_qs, bank}})
            == 0)
        return Refusal{u"بانک چک را از فهرست بانک ها انتخاب کنيد"_qs, u"bank_code"_qs};
    values.insert(u"bank_code"_qs, bank);
    SetKeepingNull(values, u"branch"_qs, textOrNull(trimmedText(values, u"branch"_qs)));
    return std::nullopt;
}

std::optional<Refusal> checkIdentifiers(SqlDatabase &database, const ReceivedChequeRow &cheque, QVariantMap &values)
{
    // At least one of serial or Sayad ID is needed; with both empty the focus goes to serial.
    const QString serial = trimmedText(values, u"serial"_qs);
    const QString typedSayadId = trimmedText(values, u"sayad_id"_qs);
    if (serial.isEmpty() && typedSayadId.isEmpty())
        return Refusal{u"شماره سريال يا شناسه صياد چک را وارد کنيد"_qs, u"serial"_qs};
    SetKeepingNull(values, u"serial"_qs, textOrNull(serial));
    if (typedSayadId.isEmpty()) {
        SetKeepingNull(values, u"sayad_id"_qs, QVariant());
        return std::nullopt;
    }
    QString sayadId;
    try {
        sayadId = CheckedSayadId(typedSayadId);
    } catch (const IdentityNumberError &error) {
        return Refusal{error.message(), u"sayad_id"_qs};
    }
    // The form CheckedSayadId returns is both stored and searched for a repeat.
    values.insert(u"sayad_id"_qs, sayadId);
    SqlQuery other(database);
    other.prepare(u"select id, drawer_name from received_cheque where sayad_id = :sayad and id <> :self"_qs);
    other.bindValue(u":sayad"_qs, sayadId);
    // A new cheque has no id yet, and register numbers start at 1, so 0 excludes no row. An edit
    // excludes its own row, so resaving it does not collide with itself.
    other.bindValue(u":self"_qs, cheque.inserting ? QVariant(0) : cheque.original.value(u"id"_qs));
    if (other.next()) {
        return Refusal{QStringLiteral("شناسه صياد %1 پيش از اين براي چک دريافتي شماره %2 از «%3» ثبت شده است")
                           .arg(sayadId, other.value(0).toString(), other.value(1).toString()),
                       u"sayad_id"_qs};
    }
    return std::nullopt;
}

std::optional<Refusal> checkAmountAndDates(const ReceivedChequeContext &context, QVariantMap &values)
{
    // WholeRials is dereferenced only after ChequeAmountRefusal has accepted the amount.
    if (const QString refusal = ChequeAmountRefusal(values.value(u"amount"_qs)); !refusal.isEmpty())
        return Refusal{refusal, u"amount"_qs};
    values.insert(u"amount"_qs, *WholeRials(values.value(u"amount"_qs)));

    // with_date defaults to 1 when absent, so a cheque is dated unless the caller says otherwise.
    // An undated cheque's due date is cleared to null.
    const bool dated = values.value(u"with_date"_qs, 1).toInt() != 0;
    values.insert(u"with_date"_qs, dated ? 1 : 0);
    if (dated) {
        if (!SolarHijri::IsShamsiDate(trimmedText(values, u"due_date"_qs)))
            return Refusal{u"تاريخ سررسيد چک را به شکل 1405/01/15 وارد کنيد"_qs, u"due_date"_qs};
    } else {
        SetKeepingNull(values, u"due_date"_qs, QVariant());
    }

    // An empty received date takes context.today, then passes the same Shamsi date check as the
    // due date.
    QString received = trimmedText(values, u"received_date"_qs);
    if (received.isEmpty())
        received = context.today;
    if (!SolarHijri::IsShamsiDate(received))
        return Refusal{u"تاريخ دريافت چک را به شکل 1405/01/15 وارد کنيد"_qs, u"received_date"_qs};
    values.insert(u"received_date"_qs, received);
    SetKeepingNull(values, u"received_from"_qs, textOrNull(trimmedText(values, u"received_from"_qs)));
    SetKeepingNull(values, u"note"_qs, textOrNull(trimmedText(values, u"note"_qs)));
    return std::nullopt;
}

// An empty reason is stored as null; a given code must be found by FindSayadReason.
std::optional<Refusal> checkReason(SqlDatabase &database, QVariantMap &values)
{
    const QString code = trimmedText(values, u"reason_code"_qs);
    if (code.isEmpty()) {
        SetKeepingNull(values, u"reason_code"_qs, QVariant());
        return std::nullopt;
    }
    if (!FindSayadReason(database, code))
        return Refusal{u"بابت را از فهرست انتخاب کنيد"_qs, u"reason_code"_qs};
    values.insert(u"reason_code"_qs, code);
    return std::nullopt;
}

// Must run after checkAmountAndDates, because an empty enquiry date takes the received date it
// settled. With no colour, the colour and all its acceptance fields are cleared. When a colour
// needs an answer, a No from ask sets stopped and returns a refusal without a message. With no ask
// callback the colour is accepted unasked and stamped with the user and today.
std::optional<Refusal> checkColour(const ReceivedChequeContext &context, const ReceivedChequeRow &cheque,
                                   QVariantMap &values, CreditColour worstAccepted, const ReceivedChequeAsk &ask,
                                   bool &stopped)
{
    const QString code = trimmedText(values, u"credit_colour"_qs);
    if (code.isEmpty()) {
        for (const char16_t *field :
             {u"credit_colour", u"enquiry_date", u"colour_accepted_user", u"colour_accepted_date"})
            SetKeepingNull(values, QString::fromUtf16(field), QVariant());
        return std::nullopt;
    }
    const std::optional<CreditColour> colour = CreditColourFromCode(code);
    if (!colour)
        return Refusal{u"رنگ اعتباري را از فهرست انتخاب کنيد"_qs, u"credit_colour"_qs};
    QString enquiry = trimmedText(values, u"enquiry_date"_qs);
    if (enquiry.isEmpty())
        enquiry = values.value(u"received_date"_qs).toString();
    if (!SolarHijri::IsShamsiDate(enquiry))
        return Refusal{u"تاريخ استعلام را به شکل 1405/01/15 وارد کنيد"_qs, u"enquiry_date"_qs};
    values.insert(u"enquiry_date"_qs, enquiry);

    // A colour needing no answer also drops any acceptance stamp left from before.
    if (!ColourNeedsAnswer(*colour, worstAccepted)) {
        SetKeepingNull(values, u"colour_accepted_user"_qs, QVariant());
        SetKeepingNull(values, u"colour_accepted_date"_qs, QVariant());
        return std::nullopt;
    }
    // Asked once for a colour: saving the cheque again with the colour that
    // was accepted keeps the answer given then.
    const bool acceptedBefore = !cheque.inserting && cheque.original.value(u"credit_colour"_qs).toString() == code
        && !cheque.original.value(u"colour_accepted_user"_qs).isNull();
    if (acceptedBefore)
        return std::nullopt;
    const QString question =
        QStringLiteral("رنگ اعتباري صادرکننده «%1» است (%2)، بدتر از «%3» که بي پرسش پذيرفته مي شود. چک پذيرفته شود؟")
            .arg(CreditColourName(*colour), CreditColourMeaning(*colour), CreditColourName(worstAccepted));
    if (ask && !ask(ReceivedChequeQuestion::WorseColour, question)) {
        stopped = true;
        return Refusal{{}, u"credit_colour"_qs};
    }
    values.insert(u"colour_accepted_user"_qs, context.user);
    values.insert(u"colour_accepted_date"_qs, context.today);
    return std::nullopt;
}

// Only 'confirmed' and 'rejected' are stored. A rejection needs a reason, and a reason sent with
// 'confirmed' is stored as null. The date and user are stamped only for a new cheque or a changed
// value, so resaving keeps who confirmed it and when.
std::optional<Refusal> checkConfirmation(const ReceivedChequeContext &context, const ReceivedChequeRow &cheque,
                                         QVariantMap &values)
{
    const QString confirmation = trimmedText(values, u"confirmation"_qs);
    if (confirmation.isEmpty()) {
        for (const char16_t *field : {u"confirmation", u"confirm_reason", u"confirm_date", u"confirm_user"})
            SetKeepingNull(values, QString::fromUtf16(field), QVariant());
        return std::nullopt;
    }
    if (confirmation != u"confirmed" && confirmation != u"rejected")
        return Refusal{u"تاييد صياد را از فهرست انتخاب کنيد"_qs, u"confirmation"_qs};
    const QString reason = trimmedText(values, u"confirm_reason"_qs);
    if (confirmation == u"rejected" && reason.isEmpty())
        return Refusal{u"دليل رد چک در سامانه صياد را وارد کنيد"_qs, u"confirm_reason"_qs};
    values.insert(u"confirmation"_qs, confirmation);
    SetKeepingNull(values, u"confirm_reason"_qs, textOrNull(confirmation == u"rejected" ? reason : QString()));
    const bool changed = cheque.inserting || cheque.original.value(u"confirmation"_qs).toString() != confirmation;
    if (changed) {
        values.insert(u"confirm_date"_qs, context.today);
        values.insert(u"confirm_user"_qs, context.user);
    }
    return std::nullopt;
}

// Appends one history row. Empty texts and a depositId of 0 or less become null, and a missing
// account or holder ID type is stored as null.
void writeLog(const ReceivedChequeContext &context, qint64 id, const ReceivedMove &move, qint64 depositId)
{
    SqlQuery log(context.database);
    log.prepare(u"insert into received_cheque_log (cheque_id, status, status_date, status_time, status_user, note, "
                u"bank_acc, deposit_id, return_reason, holder_name, holder_id, holder_id_type, reason_code) "
                u"values (:id, :status, :date, :time, :user, :note, :account, :deposit, :reason, :holder, "
                u":holder_id, :holder_type, :reason_code)"_qs);
    log.bindValue(u":id"_qs, id);
    log.bindValue(u":status"_qs, ReceivedStateCode(move.to));
    log.bindValue(u":date"_qs, move.date);
    log.bindValue(u":time"_qs, textOrNull(context.time));
    log.bindValue(u":user"_qs, textOrNull(context.user));
    log.bindValue(u":note"_qs, textOrNull(move.note.trimmed()));
    log.bindValue(u":account"_qs, move.account ? QVariant(*move.account) : QVariant());
    log.bindValue(u":deposit"_qs, depositId > 0 ? QVariant(depositId) : QVariant());
    log.bindValue(u":reason"_qs, textOrNull(move.returnReason.trimmed()));
    log.bindValue(u":holder"_qs, textOrNull(move.holderName.trimmed()));
    log.bindValue(u":holder_id"_qs, textOrNull(move.holderId));
    log.bindValue(u":holder_type"_qs, move.holderIdType ? QVariant(PayeeIdTypeCode(*move.holderIdType)) : QVariant());
    log.bindValue(u":reason_code"_qs, textOrNull(move.reasonCode.trimmed()));
    log.exec();
}

// Checks and writes one move of a cheque read before; the caller holds the
// transaction.
void takeMove(const ReceivedChequeContext &context, const QVariantMap &cheque, ReceivedMove &move, qint64 depositId)
{
    // ReceivedMoveRefusal judges the move against the cheque as read; a refusal throws before
    // anything is written.
    if (const QString refusal = ReceivedMoveRefusal(context.database, cheque, move); !refusal.isEmpty())
        throw ReceivedChequeError(refusal);
    const qint64 id = cheque.value(u"id"_qs).toLongLong();
    SqlQuery update(context.database);
    // A deposit names the account and list it went with; a later move keeps
    // them, so that a returned cheque still says where it was deposited.
    update.prepare(u"update received_cheque set status = :status, status_date = :date, "
                   u"bank_acc = coalesce(:account, bank_acc), deposit_id = coalesce(:deposit, deposit_id), "
                   u"chg_user = :user, chg_date = :today where id = :id"_qs);
    update.bindValue(u":status"_qs, ReceivedStateCode(move.to));
    update.bindValue(u":date"_qs, move.date);
    update.bindValue(u":account"_qs, move.account ? QVariant(*move.account) : QVariant());
    update.bindValue(u":deposit"_qs, depositId > 0 ? QVariant(depositId) : QVariant());
    update.bindValue(u":user"_qs, textOrNull(context.user));
    update.bindValue(u":today"_qs, context.today);
    update.bindValue(u":id"_qs, id);
    update.exec();
    // The log row carries the same depositId, which is what ReadDepositList reads a slip's cheques
    // by.
    writeLog(context, id, move, depositId);
}

// Runs `write` in a transaction of its own unless one is open, undoing it on
// any failure.
template <typename Write>
auto inTransaction(SqlDatabase &database, Write write)
{
    // Inside an open transaction, write runs directly and any exception passes to that
    // transaction's owner. Only a transaction begun here is committed or rolled back here.
    if (database.inTransaction())
        return write();
    database.beginTransaction();
    try {
        auto result = write();
        database.commit();
        return result;
    } catch (...) {
        database.rollback();
        throw;
    }
}

} // namespace

// Each check runs only if all earlier ones passed. The order matters, because checkColour reads
// the received_date that checkAmountAndDates settled. Work is done on a copy; cheque.values is
// replaced only after the write, so a refusal leaves the caller's edit as typed.
ReceivedChequeSaved SaveReceivedCheque(const ReceivedChequeContext &context, ReceivedChequeRow &cheque,
                                       CreditColour worstAccepted, const ReceivedChequeAsk &ask)
{
    QVariantMap values = cheque.values;
    bool stopped = false;
    std::optional<Refusal> refusal = checkDrawer(values);
    if (!refusal)
        refusal = checkBank(context.database, values);
    if (!refusal)
        refusal = checkIdentifiers(context.database, cheque, values);
    if (!refusal)
        refusal = checkAmountAndDates(context, values);
    if (!refusal)
        refusal = checkReason(context.database, values);
    if (!refusal)
        refusal = checkColour(context, cheque, values, worstAccepted, ask, stopped);
    if (!refusal)
        refusal = checkConfirmation(context, cheque, values);
    // A stopped save returns an empty refusal, so the caller shows no message, while field still
    // names credit_colour.
    if (refusal)
        return {false, stopped ? QString() : refusal->message, refusal->field, 0};

    // Where the cheque stands is a move's to write, never an edit's.
    const QStringList standing{u"status"_qs, u"status_date"_qs, u"bank_acc"_qs, u"deposit_id"_qs};
    qint64 id = 0;
    if (cheque.inserting) {
        // The new number is one past the largest id, or 1 for an empty table; ids up to 41 give
        // 42. The cheque starts InHand on its received date, with no account or deposit.
        SqlQuery greatest(context.database);
        greatest.prepare(u"select coalesce(max(id), 0) from received_cheque"_qs);
        id = greatest.next() ? greatest.value(0).toLongLong() + 1 : 1;
        values.insert(u"id"_qs, id);
        values.insert(u"status"_qs, ReceivedStateCode(ReceivedState::InHand));
        values.insert(u"status_date"_qs, values.value(u"received_date"_qs));
        values.remove(u"bank_acc"_qs);
        values.remove(u"deposit_id"_qs);
    } else {
        // An edit takes status, status date, account and deposit from the original row, overriding
        // whatever the edited values hold.
        id = cheque.original.value(u"id"_qs).toLongLong();
        for (const QString &field : standing)
            SetKeepingNull(values, field, cheque.original.value(field));
    }
    WriteRegisterRow(context.database, u"received_cheque"_qs, u"id"_qs, values, cheque.original, cheque.inserting);
    // Only a new cheque gets its first history row here: InHand, dated the day received, with no
    // deposit.
    if (cheque.inserting) {
        ReceivedMove receipt;
        receipt.to = ReceivedState::InHand;
        receipt.date = values.value(u"received_date"_qs).toString();
        writeLog(context, id, receipt, 0);
    }
    // The caller gets back the values as stored: trimmed texts, nulls, the new id and any stamps.
    cheque.values = values;
    return {true, {}, {}, id};
}

QString ReceivedDeleteRefusal(const QVariantMap &cheque)
{
    const std::optional<ReceivedState> state = ReceivedStateFromCode(cheque.value(u"status"_qs).toString());
    // A status code that does not decode allows deletion like InHand; any other known state
    // refuses and names the state.
    if (state && *state != ReceivedState::InHand) {
        return QStringLiteral("چک در وضعيت «%1» است و تاريخچه آن بايد بماند ، قابل حذف نمي باشد")
            .arg(ReceivedStateName(*state));
    }
    return {};
}

QVariantMap ReadReceivedCheque(SqlDatabase &database, qint64 id)
{
    SqlQuery query(database);
    query.prepare(u"select * from received_cheque where id = :id"_qs);
    query.bindValue(u":id"_qs, id);
    if (!query.next())
        throw ReceivedChequeError(QStringLiteral("چک دريافتي شماره %1 در فهرست نيست").arg(id));
    // The whole row keyed by column name, the form that takeMove and ReceivedMoveRefusal read.
    return query.record();
}

void MoveReceivedCheque(const ReceivedChequeContext &context, qint64 id, ReceivedMove move)
{
    inTransaction(context.database, [&] {
        takeMove(context, ReadReceivedCheque(context.database, id), move, 0);
        // The 0 exists only to give inTransaction a result to return.
        return 0;
    });
}

qint64 DepositReceivedCheques(const ReceivedChequeContext &context, const QList<qint64> &ids, qint64 account,
                              const QString &date, const QString &note)
{
    // An empty selection is refused before any transaction begins or slip is made.
    if (ids.isEmpty())
        throw ReceivedChequeError(u"چکي براي واگذاري به بانک انتخاب نشده است"_qs);
    return inTransaction(context.database, [&] {
        // The account and the date first, said once rather than with each cheque.
        ReceivedMove deposit;
        deposit.account = account;
        deposit.date = date;
        // The account and date are judged once against an empty cheque; a refusal throws before
        // the slip row exists.
        if (const QString refusal = ReceivedMoveRefusal(context.database, {}, deposit); !refusal.isEmpty())
            throw ReceivedChequeError(refusal);
        SqlQuery slip(context.database);
        // The count and total are written once every cheque is in.
        slip.prepare(u"insert into deposit_slip (bank_acc, deposit_date, deposit_user, cheque_count, total) "
                     u"values (:account, :date, :user, 0, 0)"_qs);
        slip.bindValue(u":account"_qs, account);
        slip.bindValue(u":date"_qs, date);
        slip.bindValue(u":user"_qs, textOrNull(context.user));
        slip.exec();
        // The slip's new row id is the deposit number that each cheque's update and log row carry.
        const qint64 slipId = context.database.lastInsertRowId();
        Rials total = 0;
        QList<qint64> taken;
        for (const qint64 id : ids) {
            // A repeated id is skipped, so each cheque is moved and counted once; ids 5, 7, 5
            // deposit two cheques.
            if (taken.contains(id))
                continue;
            taken.append(id);
            const QVariantMap cheque = ReadReceivedCheque(context.database, id);
            ReceivedMove move;
            move.to = ReceivedState::Deposited;
            move.date = date;
            move.note = note;
            move.account = account;
            try {
                takeMove(context, cheque, move, slipId);
            } catch (const ReceivedChequeError &error) {
                throw ReceivedChequeError(
                    QStringLiteral("چک دريافتي شماره %1 از «%2»: %3")
                        .arg(QString::number(id), cheque.value(u"drawer_name"_qs).toString(), error.message()));
            }
            // Adds the amount as stored in the row read before the move.
            total += cheque.value(u"amount"_qs).toLongLong();
        }
        SqlQuery sums(context.database);
        // The zero count and total written with the slip are replaced here, from the deduplicated
        // list.
        sums.prepare(u"update deposit_slip set cheque_count = :count, total = :total where id = :id"_qs);
        sums.bindValue(u":count"_qs, taken.size());
        sums.bindValue(u":total"_qs, total);
        sums.bindValue(u":id"_qs, slipId);
        sums.exec();
        return slipId;
    });
}

// Returns the cheque's moves in log id order, oldest first. Null columns read as empty text or 0,
// so an entry with no deposit has depositId 0.
QList<ReceivedLogEntry> ReadReceivedHistory(SqlDatabase &database, qint64 id)
{
    SqlQuery query(database);
    query.prepare(u"select status, status_date, coalesce(status_time, ''), coalesce(status_user, ''), "
                  u"coalesce(note, ''), coalesce(bank_acc, 0), coalesce(deposit_id, 0), coalesce(return_reason, ''), "
                  u"coalesce(holder_name, ''), coalesce(holder_id, ''), coalesce(holder_id_type, ''), "
                  u"coalesce(reason_code, '') from received_cheque_log where cheque_id = :id order by id"_qs);
    query.bindValue(u":id"_qs, id);
    QList<ReceivedLogEntry> history;
    while (query.next()) {
        history.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString(), query.value(4).toString(), query.value(5).toLongLong(),
                        query.value(6).toLongLong(), query.value(7).toString(), query.value(8).toString(),
                        query.value(9).toString(), query.value(10).toString(), query.value(11).toString()});
    }
    return history;
}

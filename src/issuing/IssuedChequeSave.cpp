/*
 * Saves one issued cheque row. SaveIssuedCheque takes the numbering lock, then runs check(), which
 * goes through its checks in a fixed order: role, any Sayad step, bank, amount, date, repeated
 * number, bearer and payee, account and leaf, Sayad fields, and registration. The first failing
 * check returns a Refusal. Passing checks rewrite cheque.values into their stored form, and later
 * checks read those stored forms. Questions go out through the caller's ask callback, and a No
 * turns into a Refusal with no message. Once every check passes, the approval is cleared where
 * needed, the audit columns are filled, the row is written, and the status and Sayad histories are
 * recorded.
 */
#include "IssuedChequeSave.h"

#include "accounts/AccountNames.h"
#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "accounts/SayadCheque.h"
#include "accounts/SayadReasons.h"
#include "accounts/SayadStates.h"
#include "data/register/RegisterRowWrite.h"
#include "issuing/ChequeApproval.h"
#include "issuing/IssuedChequeRules.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/UserError.h"
#include "texts/IdentityNumbers.h"
#include "texts/Rials.h"
#include "texts/SolarHijri.h"

namespace {

// A refusal: its message and the column whose box is to be mended.
struct Refusal
{
    // Empty when the user's No answer stopped the save, so the caller has nothing to show.
    QString message;
    // A cheque_book column whose box takes the focus; empty for the role refusal.
    QString field;
};

// The id of the cheque as stored; a new one, not yet numbered, is compared
// with no id at all.
QVariant selfId(const IssuedChequeRow &cheque)
{
    // Bound as :self or :id in the duplicate queries, so an edited cheque never matches its own
    // stored row.
    return cheque.inserting ? QVariant(u""_qs) : cheque.original.value(u"id"_qs);
}

// True only when at least one bank row carries the code; a query that yields no row also counts as
// missing.
bool bankExists(SqlDatabase &database, qlonglong bankCode)
{
    // Bound rather than spliced into the text, so the code reaches the engine as a number.
    SqlQuery query(database);
    query.prepare(u"select count(bank_code) from bank where bank_code = :code"_qs);
    query.bindValue(u":code"_qs, bankCode);
    return query.next() && query.value(0).toLongLong() > 0;
}

// Ties the cheque to a leaf of one of its account's cheque books by filling book_id and leaf_no.
// It refuses when the account's bank differs from bank_id, or when LeafOfCheque throws LeafError.
std::optional<Refusal> checkAccountAndLeaf(SqlDatabase &database, IssuedChequeRow &cheque)
{
    QVariantMap &values = cheque.values;
    const QVariant account = values.value(u"bank_acc"_qs);
    // A digital cheque is no leaf of a book.
    if (account.isNull() || IsDigitalCheque(values)) {
        // Clearing both links here means a cheque edited to lose its account, or to become
        // digital, no longer points at a leaf.
        SetKeepingNull(values, u"book_id"_qs, QVariant());
        SetKeepingNull(values, u"leaf_no"_qs, QVariant());
        return std::nullopt;
    }
    // By this point check() has already turned bank_id into a whole number, so the two numbers
    // compare directly.
    if (AccountBank(database, account.toLongLong()) != values.value(u"bank_id"_qs).toLongLong())
        return Refusal{u"بانک چک با بانک حساب انتخاب شده يکي نيست"_qs, u"bank_id"_qs};
    // The cheque's own id goes to LeafOfCheque; a new cheque passes an empty id.
    const QString self = cheque.inserting ? QString() : cheque.original.value(u"id"_qs).toString();
    try {
        const std::optional<LeafOffer> leaf =
            LeafOfCheque(database, account.toLongLong(), values.value(u"perfix"_qs).toString(),
                         values.value(u"chq_no"_qs).toString(), self);
        // Finding no leaf is not a refusal: book_id and leaf_no are simply left null.
        SetKeepingNull(values, u"book_id"_qs, leaf ? QVariant(leaf->bookId) : QVariant());
        SetKeepingNull(values, u"leaf_no"_qs, leaf ? QVariant(leaf->number) : QVariant());
    } catch (const LeafError &error) {
        // The leaf problem is mended at the cheque number box.
        return Refusal{error.message(), u"chq_no"_qs};
    }
    return std::nullopt;
}

// The payee's ID with its type: the type chosen, or the one its length
// tells; both stored as read.
std::optional<Refusal> checkPayeeId(QVariantMap &values)
{
    // A blank ID clears both the ID and its type. Otherwise ReadPayeeId reads the ID under the
    // chosen type code and throws on a bad ID.
    const QString typed = values.value(u"payee_id"_qs).toString().trimmed();
    std::optional<TypedPayeeId> payeeId;
    if (!typed.isEmpty()) {
        try {
            payeeId = ReadPayeeId(typed, PayeeIdTypeFromCode(values.value(u"payee_id_type"_qs).toString()));
        } catch (const IdentityNumberError &error) {
            return Refusal{error.message(), u"payee_id"_qs};
        }
    }
    // The stored ID and type are the ones ReadPayeeId returned, not the raw text typed.
    SetKeepingNull(values, u"payee_id"_qs, payeeId ? QVariant(payeeId->id) : QVariant());
    SetKeepingNull(values, u"payee_id_type"_qs, payeeId ? QVariant(PayeeIdTypeCode(payeeId->type)) : QVariant());
    return std::nullopt;
}

std::optional<Refusal> checkReason(const IssuedChequeContext &context, IssuedChequeRow &cheque)
{
    QVariantMap &values = cheque.values;
    // The code is stored trimmed and in upper case, e.g. " a12 " is stored as "A12"; an empty code
    // becomes null and needs no lookup.
    const QString code = values.value(u"reason_code"_qs).toString().trimmed().toUpper();
    SetKeepingNull(values, u"reason_code"_qs, code.isEmpty() ? QVariant() : QVariant(code));
    if (code.isEmpty())
        return std::nullopt;
    const std::optional<SayadReason> reason = FindSayadReason(context.database, code);
    // An unknown code is refused. A known but inactive code is refused only when it differs from
    // the code the cheque had when read: a stored inactive "A1" is kept, but switching to another
    // inactive code is refused.
    if (!reason)
        return Refusal{
            QStringLiteral("بابت «%1» در فهرست بابت هاي صياد نيست؛ آن را از فهرست انتخاب کنيد.").arg(Isolated(code)),
            u"reason_code"_qs};
    // A reason no longer offered stays on the cheques that carry it.
    if (!reason->active && code != cheque.original.value(u"reason_code"_qs).toString())
        return Refusal{QStringLiteral("بابت «%1» ديگر به کار نمي رود؛ بابت ديگري انتخاب کنيد.").arg(reason->text),
                       u"reason_code"_qs};
    return std::nullopt;
}

std::optional<Refusal> checkSayad(const IssuedChequeContext &context, IssuedChequeRow &cheque)
{
    // Order matters here: the identifier's own form comes first, then the bearer and digital
    // rules, then the payee ID and reason, then uniqueness.
    QVariantMap &values = cheque.values;
    const bool bearer = values.value(u"hamel"_qs).toInt() == 1;
    // Whatever CheckedSayadId returns is what gets compared and stored, not the text typed.
    QString sayadId = values.value(u"sayad_id"_qs).toString().trimmed();
    try {
        if (!sayadId.isEmpty())
            sayadId = CheckedSayadId(sayadId);
    } catch (const IdentityNumberError &error) {
        return Refusal{error.message(), u"sayad_id"_qs};
    }
    // A valid Sayad identifier together with the bearer flag is refused at the bearer box.
    if (!sayadId.isEmpty() && bearer)
        return Refusal{u"چک صيادي در وجه حامل صادر نمي شود: هر چک صيادي به نام گيرنده و با شناسه او در سامانه صياد "
                       u"ثبت مي شود. تيک «حامل» را برداريد و نام و شناسه گيرنده را وارد کنيد."_qs,
                       u"hamel"_qs};
    // A digital cheque left without an identifier is refused at the identifier's box.
    if (sayadId.isEmpty() && IsDigitalCheque(values))
        return Refusal{u"چک ديجيتال شناسه صياد دارد؛ شناسه صياد آن را وارد کنيد."_qs, u"sayad_id"_qs};
    // The payee ID and reason are normalised here, blank to null, because checkRegistration later
    // tests those columns for null.
    if (std::optional<Refusal> refusal = checkPayeeId(values))
        return refusal;
    if (std::optional<Refusal> refusal = checkReason(context, cheque))
        return refusal;
    // A duplicate Sayad identifier is refused outright, unlike a duplicate cheque number, which
    // only asks. The message names the other cheque's register number.
    if (!sayadId.isEmpty()) {
        SqlQuery other(context.database);
        other.prepare(u"select id from cheque_book where sayad_id = :sayad and id <> :self"_qs);
        other.bindValue(u":sayad"_qs, sayadId);
        other.bindValue(u":self"_qs, selfId(cheque));
        if (other.next())
            return Refusal{u"اين شناسه صياد براي چک شماره "_qs + other.value(0).toString() + u" ثبت شده است"_qs,
                           u"sayad_id"_qs};
    }
    // An empty identifier is stored as null, not as empty text.
    SetKeepingNull(values, u"sayad_id"_qs, sayadId.isEmpty() ? QVariant() : QVariant(sayadId));
    return std::nullopt;
}

// What a registered cheque was registered with: its kept values, or, for
// one registered before they were kept, the values it had when read.
QVariantMap registeredValues(const IssuedChequeRow &cheque)
{
    const QVariantMap &original = cheque.original;
    QVariantMap registered;
    // A null reg_amount means nothing was kept yet. In that case every registered column is
    // rebuilt from the read values through RegisteredValue.
    const bool kept = !original.value(u"reg_amount"_qs).isNull();
    for (const QString &column : RegisteredColumns())
        registered.insert(column, kept ? original.value(u"reg_"_qs + column) : RegisteredValue(original, column));
    return registered;
}

// The registration of the cheque: ticked, kept with the values it is
// registered with; a registered value changed asks, and takes the
// registration away. Fills `logged` with the step the Sayad history keeps.
std::optional<Refusal> checkRegistration(const IssuedChequeContext &context, IssuedChequeRow &cheque,
                                         const std::function<bool(IssuedChequeQuestion, const QString &)> &asked,
                                         std::optional<SayadLogEntry> &logged)
{
    QVariantMap &values = cheque.values;
    // A new cheque was never registered, even if the values it was copied from say it was.
    const bool was = !cheque.inserting && cheque.original.value(u"sayad_registered"_qs).toInt() == 1;
    bool registered = values.value(u"sayad_registered"_qs).toInt() == 1;
    // Each call overwrites `logged`, so only the last step taken here is recorded; its holder and
    // reason fields stay empty.
    const auto step = [&](const QString &state, const QString &note) {
        logged = SayadLogEntry{state, context.today, context.time, context.user, note, {}, {}, {}, {}};
    };
    // When the cheque is still ticked, its edited values are compared with the ones it was
    // registered with.
    if (was && registered) {
        const QStringList changed = ChangedRegisteredValues(values, registeredValues(cheque));
        if (!changed.isEmpty()) {
            QStringList names;
            for (const QString &column : changed)
                names.append(RegisteredValueName(column));
            // A No returns a message-less refusal aimed at the first changed column, e.g. amount
            // when the amount and date both changed.
            if (!asked(IssuedChequeQuestion::RegisteredValueChanged,
                       u"اين چک در سامانه صياد ثبت شده است. با تغيير "_qs + names.join(u"، "_qs)
                           + u" ثبت آن برداشته مي شود و چک بايد دوباره در صياد ثبت شود. ادامه مي دهيد؟"_qs))
                return Refusal{{}, changed.constFirst()};
            // After a Yes the cheque counts as unregistered, so the else branch below clears
            // sayad_date and reg_* and resets sayad_state. The log note names the changed values.
            registered = false;
            values.insert(u"sayad_registered"_qs, 0);
            step(kUnregisteredLogState, u"تغيير "_qs + names.join(u"، "_qs));
        }
    } else if (was) {
        // The user unticked a registered cheque, so the unregistration is logged with no note.
        step(kUnregisteredLogState, {});
    }
    QString sayadDate = values.value(u"sayad_date"_qs).toString();
    if (registered) {
        // These three were already normalised to null when empty by checkSayad, so the null tests
        // catch blanks too.
        if (values.value(u"sayad_id"_qs).isNull())
            return Refusal{u"براي ثبت در سامانه صياد شناسه صياد چک را وارد کنيد"_qs, u"sayad_id"_qs};
        if (values.value(u"payee_id"_qs).isNull())
            return Refusal{u"براي ثبت در سامانه صياد شناسه ملي گيرنده را وارد کنيد"_qs, u"payee_id"_qs};
        if (values.value(u"reason_code"_qs).isNull())
            return Refusal{u"براي ثبت در سامانه صياد بابت چک را از فهرست بابت هاي صياد انتخاب کنيد"_qs,
                           u"reason_code"_qs};
        // An empty registration date defaults to today; any date must then pass the Shamsi date
        // check.
        if (sayadDate.isEmpty())
            sayadDate = context.today;
        if (!SolarHijri::IsShamsiDate(sayadDate))
            return Refusal{u"تاريخ ثبت صياد را درست و کامل وارد کنيد"_qs, u"sayad_date"_qs};
        // The values it is registered with, kept the first time and for a
        // cheque registered before they were kept.
        if (!was || cheque.original.value(u"reg_amount"_qs).isNull()) {
            // reg_* is written on a first registration, and filled in for a cheque registered
            // before reg_* was kept. An already kept set is never overwritten, so later
            // comparisons keep their base.
            for (const QString &column : RegisteredColumns())
                values.insert(u"reg_"_qs + column, RegisteredValue(values, column));
        }
        // Only a new registration sets the Sayad state and logs a step; re-saving a registered
        // cheque logs nothing here.
        if (!was) {
            values.insert(u"sayad_state"_qs, SayadStateCode(SayadState::Registered));
            step(SayadStateCode(SayadState::Registered), {});
        }
    } else {
        // An unregistered cheque carries no registration date and no kept values.
        sayadDate.clear();
        for (const QString &column : RegisteredColumns())
            SetKeepingNull(values, u"reg_"_qs + column, QVariant());
        // Taken away, the cheque is back before its registration.
        if (was)
            values.insert(u"sayad_state"_qs, QVariant());
    }
    // Stores 1 when registered. Otherwise a null box stays null and any other value becomes 0.
    SetKeepingNull(values, u"sayad_registered"_qs,
                   registered                                          ? QVariant(1)
                       : values.value(u"sayad_registered"_qs).isNull() ? QVariant()
                                                                       : QVariant(0));
    // An empty date is stored as null.
    SetKeepingNull(values, u"sayad_date"_qs, sayadDate.isEmpty() ? QVariant() : QVariant(sayadDate));
    return std::nullopt;
}

// A step of the cheque in the Sayad system, put into its values: a
// registration ticks the box (checked as the box is), the others set its
// Sayad state, and clearing or returning sets its status too.
std::optional<Refusal> takeSayadStep(const IssuedChequeContext &context, IssuedChequeRow &cheque)
{
    // The requested step is checked against the stored Sayad state through SayadStepRefusal; a new
    // cheque starts from Issued.
    SayadStep &step = *cheque.sayadStep;
    QVariantMap &values = cheque.values;
    const SayadState from =
        cheque.inserting ? SayadState::Issued : SayadStateOfStored(context.database, cheque.original);
    if (const QString refusal = SayadStepRefusal(context.database, from, step); !refusal.isEmpty())
        return Refusal{refusal, u"sayad_state"_qs};
    // A registration step only ticks the box. checkRegistration, which check() runs later, then
    // validates it and builds the log entry.
    if (step.state == SayadState::Registered) {
        values.insert(u"sayad_registered"_qs, 1);
        return std::nullopt;
    }
    values.insert(u"sayad_state"_qs, SayadStateCode(step.state));
    // Cleared and Returned also set the cheque status. The step's note becomes the status note
    // unless the user already wrote one.
    if (step.state == SayadState::Cleared || step.state == SayadState::Returned) {
        values.insert(u"status"_qs,
                      StatusCode(step.state == SayadState::Cleared ? ChequeStatus::Cleared : ChequeStatus::Returned));
        if (cheque.statusNote.isEmpty())
            cheque.statusNote = step.note;
    }
    return std::nullopt;
}

// The checks in the order the user meets them; a question's stop is a
// refusal without a message.
std::optional<Refusal> check(const IssuedChequeContext &context, IssuedChequeRow &cheque, const IssuedChequeAsk &ask,
                             std::optional<SayadLogEntry> &logged)
{
    // The role is checked first, before any value of the cheque is touched.
    if (!RoleMay(RoleOf(context.database, context.user), UserAction::RecordCheques))
        return Refusal{RecordingRefusal(), {}};
    QVariantMap &values = cheque.values;
    const std::function<bool(IssuedChequeQuestion, const QString &)> asked =
        [&ask](IssuedChequeQuestion question, const QString &message) { return !ask || ask(question, message); };
    // The Sayad step runs before the other checks, so the tick or status it sets is what those
    // checks see.
    if (cheque.sayadStep) {
        if (std::optional<Refusal> refusal = takeSayadStep(context, cheque))
            return refusal;
    }
    // A null prefix becomes empty text before the leaf lookup reads it.
    if (values.value(u"perfix"_qs).isNull())
        values.insert(u"perfix"_qs, u""_qs);
    const QString bank = values.value(u"bank_id"_qs).toString().trimmed();
    if (bank.isEmpty())
        return Refusal{u"بانک را وارد کنيد"_qs, u"bank_id"_qs};
    // The bank must read as a whole number that exists, e.g. " 017 " is trimmed to "017", read as
    // 17, and stored as the number 17.
    bool whole = false;
    const qlonglong bankCode = bank.toLongLong(&whole);
    if (!whole || !bankExists(context.database, bankCode))
        return Refusal{u"بانک وجود ندارد"_qs, u"bank_id"_qs};
    values.insert(u"bank_id"_qs, bankCode);
    if (const QString refusal = ChequeAmountRefusal(values.value(u"amount"_qs)); !refusal.isEmpty())
        return Refusal{refusal, u"amount"_qs};

    const bool dated = values.value(u"with_date"_qs).toInt() == 1;
    const QString chequeDate = values.value(u"chq_date"_qs).toString();
    if (dated && chequeDate.isEmpty())
        return Refusal{u"تاريخ چک بايد وارد شود"_qs, u"chq_date"_qs};
    // Only a dated cheque is asked about; AsksAboutPastDate skips an edited cheque whose date was
    // not changed.
    if (dated
        && AsksAboutPastDate(cheque.inserting, cheque.original.value(u"chq_date"_qs).toString(), chequeDate,
                             context.today)
        && !asked(IssuedChequeQuestion::PastDate, u"تاريخ چک مربوط به گذشته است ، مطمئن هستيد؟"_qs))
        return Refusal{{}, u"chq_date"_qs};
    // An undated cheque stores empty text as its date, not null.
    if (!dated)
        values.insert(u"chq_date"_qs, u""_qs);

    // A repeated cheque number only asks. A Yes lets two cheques share the number.
    SqlQuery repeated(context.database);
    repeated.prepare(u"select id from cheque_book where chq_no = :chq_no and id <> :id"_qs);
    repeated.bindValue(u":chq_no"_qs, values.value(u"chq_no"_qs));
    repeated.bindValue(u":id"_qs, selfId(cheque));
    if (repeated.next()) {
        const QString other = repeated.value(0).toString();
        // The result is closed before the question, so no result stays open while the user
        // answers.
        repeated.close();
        if (!asked(IssuedChequeQuestion::RepeatedNumber,
                   u"شماره چک تکراري است "_qs + u'\n' + u"اين چک در شماره "_qs + other
                       + u" ثبت شده است ، آيا ادامه ميدهيد؟"_qs))
            return Refusal{{}, u"chq_no"_qs};
    }
    const bool bearer = values.value(u"hamel"_qs).toInt() == 1;
    // The bearer flag with a named payee is refused at the bearer box.
    if (const QString refusal = BearerPayeeRefusal(bearer, values.value(u"vajh"_qs).toString()); !refusal.isEmpty())
        return Refusal{refusal, u"hamel"_qs};
    // This question is only told: its answer is ignored and the save goes on.
    if (values.value(u"vajh"_qs).toString().trimmed() == kBearerPayee && !bearer)
        asked(IssuedChequeQuestion::BearerNamedWithoutFlag,
              u"حامل تيک نخورده است در حاليکه در قسمت وجه حامل پر شده است"_qs);
    // The leaf check comes after the bank check, because it compares the account's bank with the
    // stored bank number.
    if (std::optional<Refusal> refusal = checkAccountAndLeaf(context.database, cheque))
        return refusal;
    if (std::optional<Refusal> refusal = checkSayad(context, cheque))
        return refusal;
    // Registration comes last, once the Sayad fields it requires have their stored forms.
    return checkRegistration(context, cheque, asked, logged);
}

} // namespace

// The checks may already have changed cheque.values when they refuse; the row itself is written
// only after every check passes.
IssuedChequeSaved SaveIssuedCheque(const IssuedChequeContext &context, IssuedChequeRow &cheque,
                                   const IssuedChequeAsk &ask)
{
    // Saves on the office's server queue here for the register numbers and
    // the leaves, so that two clerks never take the same one; the lock is
    // held until the caller's transaction ends.
    context.database.lockForNumbering(u"cheque_book"_qs);
    // Filled by checkRegistration; the step handling below may replace it.
    std::optional<SayadLogEntry> logged;
    if (const std::optional<Refusal> refusal = check(context, cheque, ask, logged))
        return {false, refusal->message, refusal->field, {}};

    QVariantMap &values = cheque.values;
    // An approval holds for the amount, date and payee it was given with; a
    // new cheque is saved unapproved, whatever its values were copied from.
    if (cheque.inserting || !KeepsApproval(cheque.original, values)) {
        SetKeepingNull(values, u"approved_user"_qs, QVariant());
        SetKeepingNull(values, u"approved_date"_qs, QVariant());
    }
    // For a new cheque, add_user and add_date are filled only when unset, and the change columns
    // always start empty.
    if (cheque.inserting) {
        if (values.value(u"add_user"_qs).isNull())
            values.insert(u"add_user"_qs, context.user);
        if (values.value(u"add_date"_qs).isNull())
            values.insert(u"add_date"_qs, context.today);
        // Without a numbering function, the id already in values is the one written.
        if (context.registerNumber)
            values.insert(u"id"_qs, context.registerNumber(values));
        values.insert(u"chg_user"_qs, QVariant());
        values.insert(u"chg_date"_qs, QVariant());
    }
    // Writes the row as an insert or an update; `original` is passed alongside the edited values.
    WriteRegisterRow(context.database, u"cheque_book"_qs, u"id"_qs, values, cheque.original, cheque.inserting);

    const QString id = values.value(u"id"_qs).toString();
    // Status history is written on insert or on a status change, e.g. a Cleared Sayad step set
    // status earlier, so it is recorded here with the step's note.
    const ChequeStatus status = StatusFromCode(values.value(u"status"_qs).toString());
    if (cheque.inserting || status != StatusFromCode(cheque.original.value(u"status"_qs).toString()))
        RecordStatusChange(context.database, id, {status, context.today, context.user, cheque.statusNote});
    // The step taken is kept as the user gave it; a registration ticked in
    // the box, or taken away, as the save found it.
    if (cheque.sayadStep && cheque.sayadStep->state != SayadState::Registered) {
        const SayadStep &step = *cheque.sayadStep;
        logged = SayadLogEntry{SayadStateCode(step.state),
                               context.today,
                               context.time,
                               context.user,
                               step.note,
                               step.holderName,
                               step.holderId,
                               step.holderIdType ? PayeeIdTypeCode(*step.holderIdType) : QString(),
                               step.reasonCode};
    } else if (cheque.sayadStep && logged) {
        // A registration step keeps the entry checkRegistration built, carrying the user's note.
        // If the cheque was already registered, there is no entry to keep.
        logged->note = cheque.sayadStep->note;
    }
    // At most one Sayad step is recorded for each save.
    if (logged)
        RecordSayadStep(context.database, id, *logged);
    // The id returned is the register number actually written.
    return {true, {}, {}, id};
}

void ApproveCheque(SqlDatabase &database, UserRole role, const QString &user, const QString &today,
                   const QString &chequeId)
{
    // The role check comes before any write.
    if (!RoleMay(role, UserAction::Approve))
        throw UserError(u"تاييد چک با امضاکننده يا مدير است؛ نقش شما تاييد را در بر نمي گيرد."_qs);
    SqlQuery query(database);
    query.prepare(u"update cheque_book set approved_user = :user, approved_date = :today where id = :id"_qs);
    query.bindValue(u":user"_qs, user);
    query.bindValue(u":today"_qs, today);
    query.bindValue(u":id"_qs, chequeId);
    query.exec();
    // No row changed means no cheque carries that id, so the caller is told to reread the list.
    if (database.changes() == 0)
        throw UserError(QStringLiteral("چک شماره %1 در دفتر نيست؛ فهرست را دوباره بخوانيد.").arg(Isolated(chequeId)));
}

QString RecordingRefusal()
{
    // Shared by the save refusal and by deletes.
    return u"ثبت و تغيير چک ها با کارمند يا مدير است؛ نقش شما آن را در بر نمي گيرد."_qs;
}

// The received cheques without any window, on the delivered database: the
// moves of a cheque's life, the checks of a save with the credit colour's
// question, and the deposit list that takes all or nothing.

#include "TestDatabaseFolder.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "receiving/CreditColours.h"
#include "receiving/ReceivedChequeList.h"
#include "receiving/ReceivedChequeSave.h"
#include "receiving/ReceivedStates.h"

#include <gtest/gtest.h>

namespace {

// Exercises the received-cheque functions directly on a database opened from a test folder: the
// moves between states, the checks a save makes, the question asked about a credit colour, the
// all-or-nothing deposit list and the filtered cheque list. SetUp opens the database and adds
// banks 1 and 2 and account 10 at bank 1. newCheque builds a row every check accepts, save()
// stores it and returns its id, and chequeIn saves a cheque and then moves it along allowed moves
// to a given state. context() stamps every save and move with the user admin, kToday and a fixed
// time. A sayad id already saved is refused, so each test gives every cheque its own id.
const QString kToday = u"14050115"_qs;
const QString kSayadId = u"1234567890123456"_qs;

class ReceivedChequeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs if the folder cannot be used.
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        // Bank 2 is the cheques' bank and account 10 at bank 1 is where deposits go; bank code 9
        // and account 99 are left out so the tests can use them as unknown values.
        database.execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
            u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"_qs);
    }

    // A new cheque that every check lets through.
    static ReceivedChequeRow newCheque(const QString &sayadId = kSayadId)
    {
        ReceivedChequeRow cheque;
        // Received on 14050110, five days before kToday, so a move dated today passes the check
        // that a move is not earlier than the cheque's receipt.
        cheque.values = {{u"drawer_name"_qs, u"شرکت نمونه"_qs}, {u"bank_code"_qs, u"2"_qs},
                         {u"serial"_qs, u"123456"_qs},          {u"sayad_id"_qs, sayadId},
                         {u"amount"_qs, qint64(25'000'000)},    {u"with_date"_qs, 1},
                         {u"due_date"_qs, u"14050301"_qs},      {u"received_date"_qs, u"14050110"_qs}};
        return cheque;
    }
    ReceivedChequeContext context() { return {database, u"admin"_qs, kToday, u"10:00:00"_qs}; }
    qint64 save(ReceivedChequeRow cheque, CreditColour worst = kWorstAcceptedByDefault)
    {
        // Called without a question callback. EXPECT rather than ASSERT still returns the id when
        // the save fails, and the calling test then fails on its own checks.
        const ReceivedChequeSaved saved = SaveReceivedCheque(context(), cheque, worst);
        EXPECT_TRUE(saved.saved) << saved.refusal.toStdString();
        return saved.id;
    }
    QString status(qint64 id) { return ReadReceivedCheque(database, id).value(u"status"_qs).toString(); }
    qint64 count(const QString &table)
    {
        SqlQuery query(database);
        query.prepare(u"select count(*) from "_qs + table);
        // The -1 when no row comes back tells a failed query apart from an empty table.
        return query.next() ? query.value(0).toLongLong() : -1;
    }
    // A move of `id` to `to` with what each kind of move needs.
    ReceivedMove move(ReceivedState to)
    {
        ReceivedMove move;
        move.to = to;
        move.date = kToday;
        move.account = 10;
        move.returnReason = u"کسر موجودي"_qs;
        move.holderName = u"تامين کننده"_qs;
        move.holderId = u"0013542419"_qs;
        move.reasonCode = u"GPPC"_qs;
        return move;
    }
    // A stored cheque brought to `state` along the allowed moves.
    qint64 chequeIn(ReceivedState state, const QString &sayadId)
    {
        const qint64 id = save(newCheque(sayadId));
        // A returned cheque can only be reached through Deposited. The return after the switch
        // covers a value outside the listed states.
        const QList<ReceivedState> path = [state]() -> QList<ReceivedState> {
            switch (state) {
            case ReceivedState::InHand:
                return {};
            case ReceivedState::Deposited:
                return {ReceivedState::Deposited};
            case ReceivedState::Cleared:
                return {ReceivedState::Deposited, ReceivedState::Cleared};
            case ReceivedState::Returned:
                return {ReceivedState::Deposited, ReceivedState::Returned};
            case ReceivedState::Transferred:
                return {ReceivedState::Transferred};
            case ReceivedState::GivenBack:
                return {ReceivedState::GivenBack};
            }
            return {};
        }();
        for (const ReceivedState step : path)
            MoveReceivedCheque(context(), id, move(step));
        return id;
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(ReceivedChequeTest, EveryMoveOfTheStateMachineIsTakenOrRefusedAsItsTableSays)
{
    using S = ReceivedState;
    // The expected moves from each state; the three final states allow none.
    const QMap<S, QList<S>> allowed{{S::InHand, {S::Deposited, S::Transferred, S::GivenBack}},
                                    {S::Deposited, {S::Cleared, S::Returned}},
                                    {S::Returned, {S::Deposited, S::GivenBack}},
                                    {S::Cleared, {}},
                                    {S::Transferred, {}},
                                    {S::GivenBack, {}}};
    int serial = 1000;
    for (const S from : ReceivedStates()) {
        EXPECT_EQ(NextReceivedStates(from), allowed.value(from)) << ReceivedStateCode(from).toStdString();
        for (const S to : ReceivedStates()) {
            // Twelve fixed digits plus a four-digit counter from 1001 give each cheque a distinct
            // sixteen-digit sayad id.
            const qint64 id = chequeIn(from, QStringLiteral("123456789012%1").arg(++serial));
            const std::string what = (ReceivedStateCode(from) + u" -> "_qs + ReceivedStateCode(to)).toStdString();
            // Taken before the move, so an allowed move must add exactly one history entry and a
            // refused one must add none.
            const qint64 logged = ReadReceivedHistory(database, id).size();
            if (allowed.value(from).contains(to)) {
                EXPECT_NO_THROW(MoveReceivedCheque(context(), id, move(to))) << what;
                EXPECT_EQ(status(id), ReceivedStateCode(to)) << what;
                const QList<ReceivedLogEntry> history = ReadReceivedHistory(database, id);
                ASSERT_EQ(history.size(), logged + 1) << what;
                EXPECT_EQ(history.constLast().status, ReceivedStateCode(to));
                EXPECT_EQ(history.constLast().user, u"admin"_qs);
            } else {
                // try/catch instead of EXPECT_THROW so the message text can be compared. Any other
                // exception type escapes and fails the test.
                try {
                    MoveReceivedCheque(context(), id, move(to));
                    ADD_FAILURE() << "taken: " << what;
                } catch (const ReceivedChequeError &error) {
                    EXPECT_EQ(error.message(),
                              QStringLiteral("چک در وضعيت «%1» است و «%2» براي آن ممکن نيست.")
                                  .arg(ReceivedStateName(from), ReceivedMoveName(to)))
                        << what;
                }
                EXPECT_EQ(status(id), ReceivedStateCode(from)) << what;
                EXPECT_EQ(ReadReceivedHistory(database, id).size(), logged) << what;
            }
        }
    }
}

TEST_F(ReceivedChequeTest, AMoveLacksWhatItNeedsIsRefusedWithItsReason)
{
    // The same cheque serves every case, because each case is refused and leaves it in hand.
    const qint64 id = save(newCheque());
    const struct
    {
        ReceivedState to;
        std::function<void(ReceivedMove &)> change;
        QString refusal;
    } cases[] = {
        {ReceivedState::Deposited, [](ReceivedMove &m) { m.account.reset(); },
         u"حسابي را که چک به آن واگذار مي شود انتخاب کنيد."_qs},
        {ReceivedState::Deposited, [](ReceivedMove &m) { m.account = 99; },
         u"حساب انتخاب شده در فهرست حساب هاي بانکي نيست."_qs},
        {ReceivedState::Deposited, [](ReceivedMove &m) { m.date = u"14050109"_qs; },
         u"تاريخ 1405/01/09 پيش از دريافت چک (1405/01/10) است."_qs},
        {ReceivedState::Deposited, [](ReceivedMove &m) { m.date = u"14051230"_qs; },
         u"تاريخ را به شکل 1405/01/15 وارد کنيد."_qs},
        {ReceivedState::Transferred, [](ReceivedMove &m) { m.holderName.clear(); },
         u"نام کسي را که چک به او منتقل مي شود وارد کنيد."_qs},
        {ReceivedState::Transferred, [](ReceivedMove &m) { m.holderId = u"0013542418"_qs; }, {}},
        {ReceivedState::Transferred, [](ReceivedMove &m) { m.reasonCode = u"XXXX"_qs; },
         u"بابت انتقال را از فهرست انتخاب کنيد."_qs},
    };
    for (const auto &c : cases) {
        ReceivedMove m = move(c.to);
        c.change(m);
        try {
            MoveReceivedCheque(context(), id, m);
            ADD_FAILURE() << "taken";
        } catch (const ReceivedChequeError &error) {
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(error.message(), c.refusal);
            }
        }
        EXPECT_EQ(status(id), u"in_hand"_qs);
    }
    // A return needs the bank's reason.
    MoveReceivedCheque(context(), id, move(ReceivedState::Deposited));
    ReceivedMove back = move(ReceivedState::Returned);
    // A reason of two spaces is refused just like a missing one.
    back.returnReason = u"  "_qs;
    EXPECT_THROW(MoveReceivedCheque(context(), id, back), ReceivedChequeError);
    EXPECT_EQ(status(id), u"deposited"_qs);
}

TEST_F(ReceivedChequeTest, EachRefusalOfASaveNamesItsColumnAndWritesNothing)
{
    // Stores kSayadId, which the spaced case below repeats so that it reaches the duplicate check;
    // every other case uses a different id so that only its changed value fails.
    save(newCheque());
    const struct
    {
        QVariantMap change;
        QString refusal;
        QString field;
    } cases[] = {
        {{{u"drawer_name"_qs, u" "_qs}}, u"نام صادرکننده چک را وارد کنيد"_qs, u"drawer_name"_qs},
        {{{u"drawer_id"_qs, u"0013542418"_qs}}, {}, u"drawer_id"_qs},
        {{{u"bank_code"_qs, u"9"_qs}}, u"بانک چک را از فهرست بانک ها انتخاب کنيد"_qs, u"bank_code"_qs},
        {{{u"serial"_qs, u""_qs}, {u"sayad_id"_qs, u""_qs}},
         u"شماره سريال يا شناسه صياد چک را وارد کنيد"_qs,
         u"serial"_qs},
        {{{u"sayad_id"_qs, u"123"_qs}}, u"شناسه صياد چک بايد شانزده رقم باشد."_qs, u"sayad_id"_qs},
        {{{u"sayad_id"_qs, u"1234 5678 9012 3456"_qs}},
         u"شناسه صياد 1234567890123456 پيش از اين براي چک دريافتي شماره 1 از «شرکت نمونه» ثبت شده است"_qs,
         u"sayad_id"_qs},
        {{{u"amount"_qs, QVariant()}}, u"مبلغ نميتواند صفر يا منفي باشد"_qs, u"amount"_qs},
        {{{u"due_date"_qs, u"14051230"_qs}}, u"تاريخ سررسيد چک را به شکل 1405/01/15 وارد کنيد"_qs, u"due_date"_qs},
        {{{u"received_date"_qs, u"1405"_qs}},
         u"تاريخ دريافت چک را به شکل 1405/01/15 وارد کنيد"_qs,
         u"received_date"_qs},
        {{{u"reason_code"_qs, u"ZZZZ"_qs}}, u"بابت را از فهرست انتخاب کنيد"_qs, u"reason_code"_qs},
        {{{u"credit_colour"_qs, u"blue"_qs}}, u"رنگ اعتباري را از فهرست انتخاب کنيد"_qs, u"credit_colour"_qs},
        {{{u"confirmation"_qs, u"rejected"_qs}}, u"دليل رد چک در سامانه صياد را وارد کنيد"_qs, u"confirm_reason"_qs},
    };
    for (const auto &c : cases) {
        ReceivedChequeRow cheque = newCheque(u"6543210987654321"_qs);
        for (auto it = c.change.cbegin(); it != c.change.cend(); ++it)
            cheque.values.insert(it.key(), it.value());
        // Yellow is passed explicitly and no callback is given, so none of these refusals can come
        // from the colour question.
        const ReceivedChequeSaved saved = SaveReceivedCheque(context(), cheque, CreditColour::Yellow);
        EXPECT_FALSE(saved.saved) << c.field.toStdString();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(saved.refusal, c.refusal);
        } else {
            EXPECT_FALSE(saved.refusal.isEmpty()) << c.field.toStdString();
        }
        EXPECT_EQ(saved.field, c.field);
    }
    // Only the first save wrote anything: one cheque and its one log entry.
    EXPECT_EQ(count(u"received_cheque"_qs), 1);
    EXPECT_EQ(count(u"received_cheque_log"_qs), 1);
}

TEST_F(ReceivedChequeTest, ASavedChequeComesInHandWithItsValuesAsStored)
{
    // Persian digits with dashes are stored as the sixteen plain digits of kSayadId.
    ReceivedChequeRow cheque = newCheque(u"۱۲۳۴-۵۶۷۸-۹۰۱۲-۳۴۵۶"_qs);
    cheque.values.insert(u"drawer_id"_qs, u"0013542419"_qs);
    cheque.values.insert(u"credit_colour"_qs, u"white"_qs);
    cheque.values.insert(u"confirmation"_qs, u"confirmed"_qs);
    const qint64 id = save(cheque);
    EXPECT_EQ(id, 1);
    const QVariantMap stored = ReadReceivedCheque(database, id);
    EXPECT_EQ(stored.value(u"sayad_id"_qs).toString(), kSayadId);
    EXPECT_EQ(stored.value(u"drawer_id_type"_qs).toString(), u"natural"_qs);
    EXPECT_EQ(stored.value(u"status"_qs).toString(), u"in_hand"_qs);
    EXPECT_EQ(stored.value(u"status_date"_qs).toString(), u"14050110"_qs);
    // The enquiry date is the receipt date, not kToday.
    EXPECT_EQ(stored.value(u"enquiry_date"_qs).toString(), u"14050110"_qs) << "the day received";
    EXPECT_EQ(stored.value(u"confirm_user"_qs).toString(), u"admin"_qs);
    EXPECT_EQ(stored.value(u"confirm_date"_qs).toString(), kToday);
    EXPECT_EQ(ReadReceivedHistory(database, id).size(), 1);

    // An undated cheque keeps no due date, and the next one is numbered on.
    ReceivedChequeRow undated = newCheque(u"1111222233334444"_qs);
    // with_date 0 drops the due date from newCheque, so it is stored as null.
    undated.values.insert(u"with_date"_qs, 0);
    EXPECT_EQ(save(undated), 2);
    EXPECT_TRUE(ReadReceivedCheque(database, 2).value(u"due_date"_qs).isNull());

    // An edit never moves the cheque, whatever its row says.
    ReceivedChequeRow edit;
    edit.inserting = false;
    edit.original = ReadReceivedCheque(database, id);
    edit.values = edit.original;
    // The status written into the row is ignored by the save; only the note change is kept.
    edit.values.insert(u"status"_qs, u"cleared"_qs);
    edit.values.insert(u"note"_qs, u"پرداخت فاکتور 12"_qs);
    save(edit);
    EXPECT_EQ(status(id), u"in_hand"_qs);
    EXPECT_EQ(ReadReceivedCheque(database, id).value(u"note"_qs).toString(), u"پرداخت فاکتور 12"_qs);
    // A cheque in hand can be deleted; once deposited, a refusal reason is given.
    EXPECT_EQ(ReceivedDeleteRefusal(ReadReceivedCheque(database, id)), QString());
    MoveReceivedCheque(context(), id, move(ReceivedState::Deposited));
    EXPECT_FALSE(ReceivedDeleteRefusal(ReadReceivedCheque(database, id)).isEmpty());
}

TEST_F(ReceivedChequeTest, AColourWorseThanThePolicyIsAskedAndTheAnswerKeptWithTheUser)
{
    // The business's policy lives in the database, yellow as delivered.
    EXPECT_EQ(WorstAcceptedColour(database), CreditColour::Yellow);
    // The policy stored in the database is read back, while each save below is given its own worst
    // colour directly.
    setWorstAcceptedColour(database, CreditColour::Brown);
    EXPECT_EQ(WorstAcceptedColour(database), CreditColour::Brown);
    const struct
    {
        const char *colour;
        CreditColour worst;
        bool asked;
        bool answer;
    } cases[] = {
        {"white", CreditColour::Yellow, false, false}, {"yellow", CreditColour::Yellow, false, false},
        {"orange", CreditColour::Yellow, true, true},  {"red", CreditColour::Yellow, true, false},
        {"brown", CreditColour::Brown, false, false},  {"yellow", CreditColour::White, true, true},
        {"red", CreditColour::Red, false, false},
    };
    int serial = 0;
    for (const auto &c : cases) {
        const QString colour = QString::fromLatin1(c.colour);
        // Fourteen fixed digits plus a two-digit zero-padded counter (01, 02, ...) make sixteen.
        ReceivedChequeRow cheque = newCheque(QStringLiteral("99998888777766%1").arg(++serial, 2, 10, QChar(u'0')));
        cheque.values.insert(u"credit_colour"_qs, colour);
        bool asked = false;
        const ReceivedChequeSaved saved =
            SaveReceivedCheque(context(), cheque, c.worst, [&](ReceivedChequeQuestion, const QString &message) {
                asked = true;
                EXPECT_TRUE(message.contains(CreditColourName(*CreditColourFromCode(colour))));
                return c.answer;
            });
        EXPECT_EQ(asked, c.asked) << c.colour;
        // Declining is not a refusal, so the refusal text stays empty either way.
        EXPECT_EQ(saved.saved, !c.asked || c.answer) << c.colour;
        EXPECT_TRUE(saved.refusal.isEmpty());
        if (!saved.saved)
            continue;
        const QVariantMap stored = ReadReceivedCheque(database, saved.id);
        // Who accepted the colour, and when, is stored only when the question was asked.
        EXPECT_EQ(stored.value(u"colour_accepted_user"_qs).toString(), c.asked ? u"admin"_qs : QString()) << c.colour;
        EXPECT_EQ(stored.value(u"colour_accepted_date"_qs).toString(), c.asked ? kToday : QString()) << c.colour;
        if (c.asked) {
            // Saved again unchanged, it is not asked twice.
            ReceivedChequeRow again{stored, stored, false};
            EXPECT_TRUE(SaveReceivedCheque(context(), again, c.worst, [](auto, auto) {
                            ADD_FAILURE() << "asked again";
                            return false;
                        }).saved);
        }
    }
}

TEST_F(ReceivedChequeTest, ADepositListTakesEveryChosenChequeOrNone)
{
    // Amount 25,000,000 at bank 2; the second cheque is 5,000,000 at bank 1.
    const qint64 first = save(newCheque(u"1000000000000001"_qs));
    ReceivedChequeRow other = newCheque(u"1000000000000002"_qs);
    other.values.insert(u"amount"_qs, qint64(5'000'000));
    other.values.insert(u"bank_code"_qs, u"1"_qs);
    const qint64 second = save(other);
    const qint64 cleared = chequeIn(ReceivedState::Cleared, u"1000000000000003"_qs);
    const qint64 slipsBefore = count(u"deposit_slip"_qs);
    const qint64 logBefore = count(u"received_cheque_log"_qs);

    try {
        // The cleared cheque sits between two valid ones, yet the whole call is refused and the
        // cheque before it is not moved.
        DepositReceivedCheques(context(), {first, cleared, second}, 10, kToday);
        ADD_FAILURE() << "a cleared cheque was deposited";
    } catch (const ReceivedChequeError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("چک دريافتي شماره %1 از «شرکت نمونه»").arg(cleared)))
            << error.message().toStdString();
    }
    EXPECT_EQ(status(first), u"in_hand"_qs);
    // No slip row and no log entries are written by the refused list.
    EXPECT_EQ(count(u"deposit_slip"_qs), slipsBefore);
    EXPECT_EQ(count(u"received_cheque_log"_qs), logBefore);
    // An empty list and an unknown account are both refused.
    EXPECT_THROW(DepositReceivedCheques(context(), {}, 10, kToday), ReceivedChequeError);
    EXPECT_THROW(DepositReceivedCheques(context(), {first}, 99, kToday), ReceivedChequeError);

    // The chosen order is kept on the list: second, then first.
    const qint64 slip = DepositReceivedCheques(context(), {second, first}, 10, kToday, u"با فيش"_qs);
    EXPECT_EQ(status(first), u"deposited"_qs);
    EXPECT_EQ(status(second), u"deposited"_qs);
    EXPECT_EQ(ReadReceivedCheque(database, first).value(u"deposit_id"_qs).toLongLong(), slip);
    const DepositList list = ReadDepositList(database, slip);
    EXPECT_EQ(list.accountName, u"جاري"_qs);
    // The bank comes from account 10, which is at bank 1, not from the cheques' own banks.
    EXPECT_EQ(list.bank, u"ملت"_qs);
    EXPECT_EQ(list.date, kToday);
    ASSERT_EQ(list.cheques.size(), 2);
    EXPECT_EQ(list.cheques[0].id, second) << "in the order chosen";
    EXPECT_EQ(list.cheques[1].sayadId, u"1000000000000001"_qs);
    // 5,000,000 + 25,000,000 = 30,000,000.
    EXPECT_EQ(list.total, 30'000'000);
    SqlQuery stored(database);
    stored.prepare(u"select cheque_count, total from deposit_slip where id = :id"_qs);
    stored.bindValue(u":id"_qs, slip);
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toLongLong(), 2);
    EXPECT_EQ(stored.value(1).toLongLong(), 30'000'000);

    // A returned cheque goes to the bank again on a list of its own.
    MoveReceivedCheque(context(), first, move(ReceivedState::Returned));
    const qint64 again = DepositReceivedCheques(context(), {first}, 10, kToday);
    EXPECT_NE(again, slip);
    EXPECT_EQ(ReadDepositList(database, again).cheques.size(), 1);
    EXPECT_EQ(ReadDepositList(database, slip).cheques.size(), 2) << "the first list keeps what it took";
}

} // namespace

namespace {

TEST_F(ReceivedChequeTest, AListIsNarrowedToOneStateOrToTheChequesNotYetConfirmed)
{
    const qint64 held = save(newCheque(u"2000000000000001"_qs));
    ReceivedChequeRow confirmed = newCheque(u"2000000000000002"_qs);
    confirmed.values.insert(u"confirmation"_qs, u"confirmed"_qs);
    const qint64 deposited = save(confirmed);
    // Only this cheque is confirmed and then deposited; held stays in hand and unconfirmed.
    MoveReceivedCheque(context(), deposited, move(ReceivedState::Deposited));
    const auto ids = [this](const ReceivedChequeFilter &filter) {
        QList<qint64> listed;
        for (const ReceivedChequeLine &line : ReadReceivedCheques(database, filter).cheques)
            listed.append(line.id);
        return listed;
    };
    // With no filter, both cheques are listed, the later-saved one first.
    EXPECT_EQ(ids({}), (QList<qint64>{deposited, held}));
    EXPECT_EQ(ids({ReceivedState::Deposited, false}), QList<qint64>{deposited});
    EXPECT_EQ(ids({ReceivedState::Cleared, false}), QList<qint64>{});
    // Only cheques not yet confirmed are listed, and total adds up their amounts: the single held
    // cheque's 25,000,000.
    EXPECT_EQ(ids({std::nullopt, true}), QList<qint64>{held});
    EXPECT_EQ(ReadReceivedCheques(database, {std::nullopt, true}).total, 25'000'000);
}

} // namespace

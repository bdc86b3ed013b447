// The Sayad rules of the one writer of issued cheques, on the delivered
// database: no bearer Sayad cheques, the steps of a cheque in the Sayad
// system with their history, and the values a cheque was registered with,
// guarded when it is edited and printed.

#include "TestDatabaseFolder.h"

#include "accounts/ChequeStatus.h"
#include "accounts/SayadCheque.h"
#include "accounts/SayadStates.h"
#include "issuing/IssuedChequeRules.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

#include <gtest/gtest.h>

namespace {

// Date every save receives through context(); a cheque saved as registered takes it as its Sayad
// date.
const QString kToday = u"14030512"_qs;

// Fixture for saving through SaveIssuedCheque: SetUp opens the database held in folder, and the
// helpers below build a new cheque, reload a stored one by id, step it through the Sayad states
// and read its Sayad history back.
class SayadSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any save when the folder is not valid.
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
        // Bank code 1 is what bank_id in sayadCheque points to, so every cheque made here has its
        // bank.
        database.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت')"_qs);
    }

    // Every save runs as user admin at 10:30:00 on kToday, which is why the history entries
    // checked later carry exactly that user and time; the fourth member is left empty.
    IssuedChequeContext context() { return {database, u"admin"_qs, kToday, {}, u"10:30:00"_qs}; }

    // A new Sayad cheque, ready to be registered.
    static IssuedChequeRow sayadCheque(const QString &id = u"140300020"_qs)
    {
        // Values of a non-bearer cheque with payee id, reason code and Sayad id but no
        // sayad_registered value; chq_no and the last four Sayad digits come from id, so the
        // default 140300020 gives 020 and 0020, and id 101 gives 101 and 0101, keeping each test
        // cheque distinct.
        IssuedChequeRow cheque;
        cheque.values = {{u"id"_qs, id},
                         {u"bank_id"_qs, u"1"_qs},
                         {u"chq_no"_qs, id.right(3)},
                         {u"amount"_qs, qint64(2500000)},
                         {u"vajh"_qs, u"شرکت نمونه"_qs},
                         {u"with_date"_qs, 1},
                         {u"chq_date"_qs, u"14030601"_qs},
                         {u"hamel"_qs, 0},
                         {u"sayad_id"_qs, u"1111 2222 3333 "_qs + id.right(4).rightJustified(4, u'0')},
                         {u"payee_id"_qs, u"10100302746"_qs},
                         {u"reason_code"_qs, u"GPPC"_qs},
                         {u"status"_qs, StatusCode(ChequeStatus::Issued)}};
        return cheque;
    }

    // The stored cheque, ready to be edited again.
    IssuedChequeRow stored(const QString &id)
    {
        // Reads the whole row back so that an edit starts from what the save really stored, not
        // from the values the test sent.
        SqlQuery query(database);
        query.prepare(u"select * from cheque_book where id = :id"_qs);
        query.bindValue(u":id"_qs, id);
        // A missing row fails the test here but still returns a cheque with an empty record.
        EXPECT_TRUE(query.next());
        IssuedChequeRow cheque;
        cheque.values = query.record();
        // original holds the stored values and inserting is false, so the next save is an edit of
        // this row with the stored values beside the new ones.
        cheque.original = cheque.values;
        cheque.inserting = false;
        return cheque;
    }

    IssuedChequeSaved save(IssuedChequeRow cheque, const IssuedChequeAsk &ask = {})
    {
        // An empty ask is passed when no question is expected; tests that change registered values
        // pass a callback answering yes or no.
        return SaveIssuedCheque(context(), cheque, ask);
    }

    IssuedChequeSaved step(const QString &id, SayadStep step)
    {
        // Each step starts again from the stored row, so a refused step leaves nothing in memory
        // for the next row of a table to build on.
        IssuedChequeRow cheque = stored(id);
        cheque.sayadStep = step;
        return save(cheque);
    }

    QStringList history(const QString &id)
    {
        QStringList states;
        // Only the state names, in the order ReadSayadHistory returns them, oldest first; a
        // refused save adds none.
        for (const SayadLogEntry &entry : ReadSayadHistory(database, id))
            states.append(entry.state);
        return states;
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(SayadSaveTest, ASayadChequeIsNeverABearerOne)
{
    // The single refusal text expected whenever a cheque would be both bearer and carry a Sayad
    // id.
    const QString refusal = u"چک صيادي در وجه حامل صادر نمي شود: هر چک صيادي به نام گيرنده و با شناسه او در سامانه "
                            u"صياد ثبت مي شود. تيک «حامل» را برداريد و نام و شناسه گيرنده را وارد کنيد."_qs;
    const struct
    {
        bool bearer;
        bool sayadId;
        bool saved;
    } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    // The pre-increment makes the four cases save ids 101 to 104; after the loop, 102 is the
    // bearer cheque without a Sayad id and 103 the Sayad cheque that is not bearer.
    int number = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("bearer %1, Sayad id %2").arg(c.bearer).arg(c.sayadId).toStdString());
        IssuedChequeRow cheque = sayadCheque(QString::number(++number));
        cheque.values.insert(u"hamel"_qs, c.bearer ? 1 : 0);
        // A bearer case gets kBearerPayee as vajh and no payee_id.
        if (c.bearer) {
            cheque.values.insert(u"vajh"_qs, kBearerPayee);
            cheque.values.insert(u"payee_id"_qs, QVariant());
        }
        // Clearing sayad_id is what makes a case a non-Sayad cheque, since sayadCheque always
        // fills it.
        if (!c.sayadId)
            cheque.values.insert(u"sayad_id"_qs, QVariant());
        const IssuedChequeSaved result = save(cheque);
        EXPECT_EQ(result.saved, c.saved);
        // A saved case must also carry an empty refusal, not only saved set.
        EXPECT_EQ(result.refusal, c.saved ? QString() : refusal);
    }

    // Neither a saved bearer cheque given an identifier, nor a saved Sayad
    // cheque ticked bearer.
    IssuedChequeRow bearer = stored(u"102"_qs);
    // Giving the stored bearer cheque 102 a Sayad id on edit meets the same refusal as on insert.
    bearer.values.insert(u"sayad_id"_qs, u"9999888877776666"_qs);
    EXPECT_EQ(save(bearer).refusal, refusal);
    IssuedChequeRow sayad = stored(u"103"_qs);
    // Ticking hamel with the bearer payee on the stored Sayad cheque 103 is refused the same way.
    sayad.values.insert(u"hamel"_qs, 1);
    sayad.values.insert(u"vajh"_qs, kBearerPayee);
    EXPECT_EQ(save(sayad).refusal, refusal);
}

TEST_F(SayadSaveTest, AChequeGoesThroughTheSayadStepsThatCanFollowAndEachIsKept)
{
    // The cheque starts with status Issued and no sayad_state, which is why the first row expects
    // SayadState::Issued.
    ASSERT_TRUE(save(sayadCheque()).saved);
    const QString id = u"140300020"_qs;
    // Reads the state from the stored row after each step, so the table checks what was written,
    // not what the save returned.
    const auto stateOf = [&] {
        const IssuedChequeRow cheque = stored(id);
        return EffectiveSayadState(cheque.values.value(u"sayad_state"_qs).toString(),
                                   cheque.values.value(u"status"_qs).toString(), false);
    };
    // A complete transfer whose holder id is typed in Persian digits; the history later holds it
    // in ASCII digits.
    SayadStep transfer{SayadState::Transferred, {}, u"حسن رضايي"_qs, u"۰۴۹۹۳۷۰۸۹۹"_qs, std::nullopt, u"DRPA"_qs};

    // Rows are attempted in order on one cheque; a refused row must leave the state of the row
    // before it, so reordering the table changes every later expectation.
    const struct
    {
        SayadStep step;
        QString refusal; // empty: taken
        SayadState after;
    } steps[] = {
        {{SayadState::Confirmed}, u"چکي که «ثبت نشده» است را نمي توان «تاييد گيرنده» کرد."_qs, SayadState::Issued},
        {{SayadState::Registered}, {}, SayadState::Registered},
        {{SayadState::Transferred},
         u"چکي که «ثبت شده در صياد» است را نمي توان «انتقال يافته» کرد."_qs,
         SayadState::Registered},
        {{SayadState::Rejected}, u"دليل رد چک از سوي گيرنده را در يادداشت بنويسيد."_qs, SayadState::Registered},
        {{SayadState::Confirmed}, {}, SayadState::Confirmed},
        {{SayadState::Transferred, {}, u"حسن"_qs}, u"شناسه دارنده تازه چک را وارد کنيد."_qs, SayadState::Confirmed},
        {{SayadState::Transferred, {}, u"حسن"_qs, u"0499370898"_qs},
         u"رقم کنترل کد ملي «\u20680499370898\u2069» درست نيست."_qs,
         SayadState::Confirmed},
        {{SayadState::Transferred, {}, u"حسن"_qs, u"0499370899"_qs},
         u"بابت انتقال چک را از فهرست بابت هاي صياد انتخاب کنيد."_qs,
         SayadState::Confirmed},
        {transfer, {}, SayadState::Transferred},
        {transfer, {}, SayadState::Transferred},
        {{SayadState::Cleared, u"وصول شد"_qs}, {}, SayadState::Cleared},
        {{SayadState::Returned}, u"چکي که «وصول شده» است را نمي توان «برگشتي» کرد."_qs, SayadState::Cleared},
    };
    // Taken steps move the cheque on; refused ones must change neither its state nor its history.
    for (const auto &s : steps) {
        SCOPED_TRACE(SayadStateName(s.step.state).toStdString() + " " + s.refusal.toStdString());
        const IssuedChequeSaved result = step(id, s.step);
        EXPECT_EQ(result.saved, s.refusal.isEmpty());
        EXPECT_EQ(result.refusal, s.refusal);
        EXPECT_EQ(stateOf(), s.after);
    }

    // Twelve steps, five taken: both transfers are kept as separate entries, and none of the seven
    // refused steps leaves a trace.
    EXPECT_EQ(history(id),
              (QStringList{u"registered"_qs, u"confirmed"_qs, u"transferred"_qs, u"transferred"_qs, u"cleared"_qs}));
    // Counting from the oldest entry, index 2 is the first transfer and index 4 the clearing.
    const QList<SayadLogEntry> kept = ReadSayadHistory(database, id);
    EXPECT_EQ(kept[2].holderName, u"حسن رضايي"_qs);
    EXPECT_EQ(kept[2].holderId, u"0499370899"_qs) << "stored as checked";
    // The step left its optional member empty, yet the kept entry has natural as the holder id
    // type.
    EXPECT_EQ(kept[2].holderIdType, u"natural"_qs);
    EXPECT_EQ(kept[2].reasonCode, u"DRPA"_qs);
    EXPECT_EQ(kept[4].note, u"وصول شد"_qs);
    EXPECT_EQ(kept[4].user, u"admin"_qs);
    EXPECT_EQ(kept[4].time, u"10:30:00"_qs);
    // Cleared in the Sayad system is the cheque's status too, with its history.
    const IssuedChequeRow cleared = stored(id);
    // Clearing in the Sayad steps also moved the cheque's own status to Cleared, and the status
    // history's last note is the step's note.
    EXPECT_EQ(StatusFromCode(cleared.values.value(u"status"_qs).toString()), ChequeStatus::Cleared);
    EXPECT_EQ(ReadStatusHistory(database, id).constLast().note, u"وصول شد"_qs);
}

TEST_F(SayadSaveTest, ARejectedChequeIsMendedAndRegisteredAgain)
{
    ASSERT_TRUE(save(sayadCheque()).saved);
    const QString id = u"140300020"_qs;
    ASSERT_TRUE(step(id, {SayadState::Registered}).saved);
    ASSERT_TRUE(step(id, {SayadState::Rejected, u"نام گيرنده اشتباه است"_qs}).saved);
    // Once rejected, registering again is the only step NextSayadStates offers.
    EXPECT_EQ(NextSayadStates(SayadState::Rejected), QList<SayadState>{SayadState::Registered});

    // Mending the name asks, as for any registered cheque, and takes the
    // registration away; then it is registered again.
    IssuedChequeRow mended = stored(id);
    mended.values.insert(u"vajh"_qs, u"شرکت نمونه سهامي خاص"_qs);
    // The callback answers yes to any question, so the changed vajh is saved and the registration
    // taken away, adding unregistered to the history.
    ASSERT_TRUE(save(mended, [](IssuedChequeQuestion, const QString &) { return true; }).saved);
    ASSERT_TRUE(step(id, {SayadState::Registered}).saved);
    // reg_vajh holds the mended name only after the new registration.
    EXPECT_EQ(stored(id).values.value(u"reg_vajh"_qs).toString(), u"شرکت نمونه سهامي خاص"_qs);
    EXPECT_EQ(history(id), (QStringList{u"registered"_qs, u"rejected"_qs, u"unregistered"_qs, u"registered"_qs}));
    // The rejection keeps the note it was given.
    EXPECT_EQ(ReadSayadHistory(database, id)[1].note, u"نام گيرنده اشتباه است"_qs);
}

TEST_F(SayadSaveTest, ARegisteredValueChangedAsksTakesTheRegistrationAwayAndIsNeverPrinted)
{
    IssuedChequeRow cheque = sayadCheque();
    // Saved as registered: the save fills the reg_ values, the Sayad date and one registered
    // entry.
    cheque.values.insert(u"sayad_registered"_qs, 1);
    ASSERT_TRUE(save(cheque).saved);
    const QString id = u"140300020"_qs;
    IssuedChequeRow registered = stored(id);
    EXPECT_EQ(registered.values.value(u"reg_amount"_qs).toLongLong(), 2500000);
    // The row gave no payee id type; the registered copy holds legal.
    EXPECT_EQ(registered.values.value(u"reg_payee_id_type"_qs).toString(), u"legal"_qs);
    EXPECT_EQ(registered.values.value(u"sayad_date"_qs).toString(), kToday);
    EXPECT_EQ(history(id), QStringList{u"registered"_qs});

    // Another change (its status) asks nothing.
    QStringList asked;
    // answer(yes) builds a callback that records only the registered-value question's message and
    // gives the same answer to every question.
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](IssuedChequeQuestion question, const QString &message) {
            if (question == IssuedChequeQuestion::RegisteredValueChanged)
                asked.append(message);
            return yes;
        };
    };
    // status is not among the registered values, so changing it saves without that question.
    registered.values.insert(u"status"_qs, StatusCode(ChequeStatus::Delivered));
    ASSERT_TRUE(save(registered, answer(true)).saved);
    EXPECT_TRUE(asked.isEmpty());

    // The amount changed: No leaves it as it was registered.
    IssuedChequeRow edited = stored(id);
    edited.values.insert(u"amount"_qs, qint64(2600000));
    // Two registered values change together: one question names both, and the refusal points at
    // amount.
    edited.values.insert(u"reason_code"_qs, u"SPAC"_qs);
    // No refuses the whole save, so the stored amount stays 2500000 and printing still uses it.
    const IssuedChequeSaved refused = save(edited, answer(false));
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.field, u"amount"_qs);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              u"اين چک در سامانه صياد ثبت شده است. با تغيير مبلغ، بابت ثبت آن برداشته مي شود و چک بايد "
              u"دوباره در صياد ثبت شود. ادامه مي دهيد؟"_qs);
    EXPECT_EQ(stored(id).values.value(u"amount"_qs).toLongLong(), 2500000);
    EXPECT_EQ(PrintableCheque(stored(id).values).amount, 2500000);

    // Yes: saved, no longer registered, and told in its history.
    ASSERT_TRUE(save(edited, answer(true)).saved);
    const QVariantMap unregistered = stored(id).values;
    EXPECT_EQ(unregistered.value(u"sayad_registered"_qs).toInt(), 0);
    EXPECT_TRUE(unregistered.value(u"sayad_state"_qs).isNull());
    EXPECT_TRUE(unregistered.value(u"reg_amount"_qs).isNull());
    EXPECT_TRUE(unregistered.value(u"sayad_date"_qs).isNull());
    EXPECT_EQ(history(id), (QStringList{u"registered"_qs, u"unregistered"_qs}));
    EXPECT_EQ(ReadSayadHistory(database, id)[1].note, u"تغيير مبلغ، بابت"_qs);
    // Unregistered, the cheque prints with its new amount.
    EXPECT_EQ(PrintableCheque(unregistered).amount, 2600000);

    // Registered again, then changed behind the program's back: a reprint is
    // refused while the values differ from those registered.
    ASSERT_TRUE(step(id, {SayadState::Registered}).saved);
    // Written straight into the table, past SaveIssuedCheque, so the registered amount stays
    // 2600000 while the row holds 2700000.
    database.execute(u"update cheque_book set amount = 2700000 where id = '140300020'"_qs);
    try {
        // PrintableCheque must throw; reaching the next line fails the test.
        PrintableCheque(stored(id).values);
        ADD_FAILURE() << "printed";
    } catch (const ChequeNotPrintableError &error) {
        EXPECT_TRUE(error.message().startsWith(u"اين چک در سامانه صياد ثبت شده است و مبلغ آن"_qs)) << error.what();
    }
}

TEST_F(SayadSaveTest, ADigitalChequeHasNoLeafAndIsNeverPrinted)
{
    // Account 10 with leaf book 1 covering leaves 1 to 5, so chq_no 3 lies inside a paper book.
    database.execute(
        u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"
        u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'ب', 1, 5);"_qs);
    IssuedChequeRow digital = sayadCheque();
    // Marked digital, the cheque is saved without taking leaf 3 from that book.
    digital.values.insert(u"cheque_kind"_qs, u"digital"_qs);
    digital.values.insert(u"bank_acc"_qs, 10);
    digital.values.insert(u"chq_no"_qs, u"3"_qs);
    ASSERT_TRUE(save(digital).saved);
    const QVariantMap saved = stored(u"140300020"_qs).values;
    EXPECT_TRUE(saved.value(u"book_id"_qs).isNull());
    EXPECT_TRUE(saved.value(u"leaf_no"_qs).isNull());
    // A digital cheque is refused at print time even though it was saved.
    EXPECT_THROW(PrintableCheque(saved), ChequeNotPrintableError);
}

} // namespace

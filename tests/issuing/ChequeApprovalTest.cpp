// The approval of issued cheques above their account's ceiling, without any
// window: who approves, what takes an approval away through the one writer,
// and which prints of a cheque and of a batch each role is refused.

#include "TestDatabaseFolder.h"

#include "issuing/ChequeApproval.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"

#include <gtest/gtest.h>

namespace {

using enum UserRole;

// The date recorded by approve() and passed to every save.
const QString kToday = u"14030512"_qs;
// The exact refusal a clerk gets above the ceiling. It names account 10's seeded ceiling, so
// changing the seed changes this text.
const QString kAboveCeiling = u"مبلغ اين چک از سقف تاييد حساب آن (1,000,000 ريال) بيشتر است و تا امضاکننده آن را "
                              u"تاييد نکند چاپ نمي شود. چک را براي تاييد به امضاکننده بسپاريد."_qs;

class ChequeApprovalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(folder.isValid());
        // Cheque 140300001 sits exactly at account 10's ceiling, 140300002 is one Rial above it,
        // and 140300003 is on account 20, which has no ceiling.
        folder.open(database);
        // Account 10 may write up to 1,000,000 Rials without approval; 20 has
        // no ceiling.
        database.execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
            u"insert into bank_acc (bank_acc, descr, acc_no, bank_code, approval_ceiling) values "
            u"(10, 'جاري', '111', 1, 1000000), (20, 'ديگر', '222', 1, null);"
            u"insert into cheque_book (id, perfix, chq_no, tran_date, chq_date, with_date, amount, vajh, hamel, "
            u"bank_id, bank_acc, payee_id, payee_id_type) values "
            u"('140300001', '', '1', '14030501', '14030601', 1, 1000000, 'علي', 0, 1, 10, null, null), "
            u"('140300002', '', '2', '14030501', '14030601', 1, 1000001, 'رضا', 0, 1, 10, null, null), "
            u"('140300003', '', '3', '14030501', '14030601', 1, 9000000, 'حسن', 0, 1, 20, null, null);"_qs);
    }

    QVariantMap stored(const QString &id)
    {
        SqlQuery query(database);
        query.prepare(u"select * from cheque_book where id = :id"_qs);
        query.bindValue(u":id"_qs, id);
        // An id with no row gives an empty map, so every column then reads as null.
        return query.next() ? query.record() : QVariantMap();
    }
    void approve(const QString &id) { ApproveCheque(database, Signer, u"signer"_qs, kToday, id); }
    // Saves the stored cheque `id` with `change` through the one writer.
    void save(const QString &id, const QVariantMap &change)
    {
        // The edit starts from the stored row with inserting false, so the writer sees only the
        // columns in change as altered.
        IssuedChequeRow cheque;
        cheque.original = stored(id);
        cheque.values = cheque.original;
        cheque.inserting = false;
        for (auto it = change.cbegin(); it != change.cend(); ++it)
            cheque.values.insert(it.key(), it.value());
        const IssuedChequeSaved saved = SaveIssuedCheque({database, u"clerk"_qs, kToday}, cheque);
        ASSERT_TRUE(saved.saved) << saved.refusal.toStdString();
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(ChequeApprovalTest, ASignerOrAnAdministratorApprovesKeepingWhoAndWhenAndAClerkIsRefused)
{
    approve(u"140300002"_qs);
    EXPECT_EQ(stored(u"140300002"_qs).value(u"approved_user"_qs).toString(), u"signer"_qs);
    EXPECT_EQ(stored(u"140300002"_qs).value(u"approved_date"_qs).toString(), kToday);
    // A later approval replaces the approving user rather than keeping the first one.
    ApproveCheque(database, Administrator, u"admin"_qs, u"14030513"_qs, u"140300002"_qs);
    EXPECT_EQ(stored(u"140300002"_qs).value(u"approved_user"_qs).toString(), u"admin"_qs);

    try {
        // A clerk's approval throws with this message and leaves the cheque unapproved. An unknown
        // id also throws.
        ApproveCheque(database, Clerk, u"clerk"_qs, kToday, u"140300001"_qs);
        ADD_FAILURE() << "a clerk approved";
    } catch (const UserError &error) {
        EXPECT_EQ(error.message(), u"تاييد چک با امضاکننده يا مدير است؛ نقش شما تاييد را در بر نمي گيرد."_qs);
    }
    EXPECT_TRUE(stored(u"140300001"_qs).value(u"approved_user"_qs).isNull());
    EXPECT_THROW(approve(u"149999999"_qs), UserError);
}

TEST_F(ChequeApprovalTest, AChangeOfAmountDateOrPayeeTakesTheApprovalAwayAndNoOtherChangeDoes)
{
    const struct
    {
        const char *name;
        QVariantMap change;
        bool keeps;
    } cases[] = {
        {"amount", {{u"amount"_qs, qint64(1000002)}}, false},
        {"date", {{u"chq_date"_qs, u"14030602"_qs}}, false},
        {"undated", {{u"with_date"_qs, 0}}, false},
        {"payee", {{u"vajh"_qs, u"رضا رضايي"_qs}}, false},
        {"payee's ID", {{u"payee_id"_qs, u"10100302746"_qs}}, false},
        {"the same amount as a real", {{u"amount"_qs, 1000001.0}}, true},
        {"issue date", {{u"tran_date"_qs, u"14030502"_qs}}, true},
        {"status", {{u"status"_qs, u"delivered"_qs}}, true},
        {"cheque number", {{u"chq_no"_qs, u"22"_qs}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case approves afresh and is restored afterwards, so every case starts from the same
        // approved row.
        approve(u"140300002"_qs);
        save(u"140300002"_qs, c.change);
        const QVariantMap after = stored(u"140300002"_qs);
        EXPECT_EQ(!after.value(u"approved_user"_qs).isNull(), c.keeps);
        EXPECT_EQ(!after.value(u"approved_date"_qs).isNull(), c.keeps);
        // Back as it was for the next case.
        save(u"140300002"_qs,
             {{u"amount"_qs, qint64(1000001)},
              {u"chq_date"_qs, u"14030601"_qs},
              {u"with_date"_qs, 1},
              {u"vajh"_qs, u"رضا"_qs},
              {u"payee_id"_qs, QVariant()}});
    }
}

TEST_F(ChequeApprovalTest, AClerkPrintsAboveTheCeilingOnlyWhatIsApprovedAsItWasApproved)
{
    // The changes are laid over the stored row without saving, so the refusal is judged on the
    // values shown against what the database records.
    const auto refusal = [&](UserRole role, const QString &id, const QVariantMap &change = {}) {
        QVariantMap cheque = stored(id);
        for (auto it = change.cbegin(); it != change.cend(); ++it)
            cheque.insert(it.key(), it.value());
        return ChequePrintRefusal(database, role, cheque);
    };
    // At the ceiling, and on an account without one.
    EXPECT_EQ(refusal(Clerk, u"140300001"_qs), QString());
    EXPECT_EQ(refusal(Clerk, u"140300003"_qs), QString());
    // Above it: refused to the clerk, naming the ceiling, never to the others.
    EXPECT_EQ(refusal(Clerk, u"140300002"_qs), kAboveCeiling);
    EXPECT_EQ(StoredChequePrintRefusal(database, Clerk, u"140300002"_qs), kAboveCeiling);
    EXPECT_EQ(refusal(Signer, u"140300002"_qs), QString());
    EXPECT_EQ(refusal(Administrator, u"140300002"_qs), QString());
    // A new cheque not yet saved is approved by nobody.
    EXPECT_EQ(refusal(Clerk, u"140300001"_qs, {{u"id"_qs, QString()}, {u"amount"_qs, qint64(2000000)}}), kAboveCeiling);

    approve(u"140300002"_qs);
    EXPECT_EQ(refusal(Clerk, u"140300002"_qs), QString());
    EXPECT_EQ(StoredChequePrintRefusal(database, Clerk, u"140300002"_qs), QString());
    // Shown with another amount or payee than it was approved with.
    EXPECT_EQ(refusal(Clerk, u"140300002"_qs, {{u"amount"_qs, qint64(5000000)}}), kAboveCeiling);
    EXPECT_EQ(refusal(Clerk, u"140300002"_qs, {{u"vajh"_qs, u"ديگري"_qs}}), kAboveCeiling);
}

} // namespace

// Several clerks on one server database at once, through the program's own
// save: register numbers and leaves are never handed out twice and have no
// gaps, and an edit never overwrites another user's.

#include "TestServer.h"

#include "accounts/ChequeLeaves.h"
#include "accounts/ChequeStatus.h"
#include "data/numbering/NextNumber.h"
#include "data/register/RegisterRowWrite.h"
#include "data/safety/ServerSchema.h"
#include "issuing/IssuedChequeSave.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "users/PasswordDigest.h"

#include <QThread>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The one value every save in these tests passes as today: the cheque date, the argument to the
// number series and the context's date.
const QString kToday = u"14050115"_qs;

class ServerConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_SERVER();
        server.emplace();
        SqlDatabase database;
        database.openServer(server->connection());
        const DeliveredAdmin admin{u"1234"_qs, kReplacedDigest, PasswordHash(u"1234"_qs)};
        // Each test gets a fresh server database with its admin account, then one bank, account 10
        // and two leaf books on it (leaves 1–1000 and 1001–2000), so 2000 leaves cover the 1,600
        // cheques the first test saves.
        CreateServerDatabase(database, &admin);
        database.execute(
            u"insert into bank (bank_code, bank_name) values (1, 'ملت');"
            u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 1);"
            u"insert into leaf_book (book_id, bank_acc, perfix, first_no, last_no) values (1, 10, 'الف', 1, 1000),"
            u" (2, 10, 'الف', 1001, 2000);"_qs);
    }

    // One clerk's save of a new cheque on the account's next blank leaf, as
    // the register window saves it: false when another clerk took the leaf
    // first (the save names that cheque).
    static bool saveNext(SqlDatabase &database, const QString &user, qint64 amount, QString *refusal)
    {
        // The leaf offer, the number and the save share one transaction, which is committed only
        // after a successful save; a refused save returns before the commit.
        SqlTransaction transaction(database);
        // Several clerks may read the same blank leaf here before any of them saves; the later
        // save is the one refused.
        const LeafOffer leaf = OfferNextLeaf(database, 10);
        IssuedChequeRow cheque;
        // id is left null so the register number comes from the callback in the context.
        cheque.values = {{u"id"_qs, QVariant()},
                         {u"bank_id"_qs, u"1"_qs},
                         {u"bank_acc"_qs, 10},
                         {u"perfix"_qs, leaf.prefix},
                         {u"chq_no"_qs, QString::number(leaf.number)},
                         {u"amount"_qs, amount},
                         {u"vajh"_qs, u"گيرنده "_qs + user},
                         {u"with_date"_qs, 1},
                         {u"chq_date"_qs, kToday},
                         {u"hamel"_qs, 0},
                         {u"status"_qs, StatusCode(ChequeStatus::Issued)}};
        // The callback asks the cheque_book_id_pay series for the next number for the row being
        // saved, on the same connection and inside the open transaction.
        IssuedChequeContext context{
            database, user, kToday, [&database](const QVariantMap &row) {
                return NextDocumentNumber(database, u"cheque_book_id_pay"_qs, {QString(), QString(), kToday}, row);
            }};
        const IssuedChequeSaved saved = SaveIssuedCheque(context, cheque);
        if (!saved.saved) {
            *refusal = saved.refusal;
            return false;
        }
        transaction.commit();
        return true;
    }

    // Built in SetUp; every thread and every extra connection opens with its connection settings.
    std::optional<TestServerDatabase> server;
};

TEST_F(ServerConcurrencyTest, EightClerksSavingAtOnceGetDistinctGaplessNumbersAndLeaves)
{
    constexpr int kClerks = 8;
    constexpr int kEach = 200;
    // Sum of every saved amount, compared with the database totals at the end; atomic because all
    // eight threads add to it.
    std::atomic<qint64> total{0};
    std::atomic<int> leafRefusals{0};
    // One list per clerk, indexed by its number, so no two threads write to the same list.
    QStringList failures[kClerks];
    std::vector<std::unique_ptr<QThread>> clerks;
    for (int clerk = 0; clerk < kClerks; ++clerk) {
        // Each clerk opens its own connection inside its own thread and keeps saving until it has
        // 200.
        clerks.emplace_back(QThread::create([&, clerk] {
            try {
                SqlDatabase database;
                database.openServer(server->connection());
                const QString user = u"clerk"_qs + QString::number(clerk);
                for (int saved = 0; saved < kEach;) {
                    // Amounts differ for every clerk and save because saved stays below 1000:
                    // clerk 2's fifth save (saved 4) is 1,002,004.
                    const qint64 amount = 1000000 + clerk * 1000 + saved;
                    QString refusal;
                    if (saveNext(database, user, amount, &refusal)) {
                        total += amount;
                        ++saved;
                    } else if (refusal.contains(u"چک"_qs)) {
                        ++leafRefusals; // told which cheque took the leaf
                    } else {
                        // Any other refusal is recorded and ends this clerk; the check after the
                        // joins reports it.
                        failures[clerk].append(refusal);
                        return;
                    }
                }
            } catch (const UserError &error) {
                // A thrown UserError is caught here so it is recorded instead of leaving the
                // thread function.
                failures[clerk].append(error.message());
            }
        }));
        clerks.back()->start();
    }
    for (auto &clerk : clerks)
        clerk->wait();
    for (const QStringList &failed : failures)
        EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();

    SqlDatabase database;
    database.openServer(server->connection());
    SqlQuery check(database);
    // Leaf pairs fold into one key: leaf numbers stay below 100000, so book 2 leaf 1500 gives
    // 201500 and no two pairs collide.
    check.prepare(u"select count(*), count(distinct id), min(id), max(id), count(distinct book_id * 100000 + leaf_no),"
                  " sum(amount) from cheque_book"_qs);
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toInt(), kClerks * kEach);
    EXPECT_EQ(check.value(1).toInt(), kClerks * kEach);
    // Lowest and highest ids 1,600 apart counting both ends, together with 1,600 distinct ids,
    // leave no gap in the register numbers.
    EXPECT_EQ(check.value(2).toString(), u"140500001"_qs);
    EXPECT_EQ(check.value(3).toString(), u"140501600"_qs);
    EXPECT_EQ(check.value(4).toInt(), kClerks * kEach);
    EXPECT_EQ(check.value(5).toLongLong(), total.load());
    // The per-due-day totals of issued cheques must have been kept up by every save, with no
    // update lost between concurrent clerks.
    check.prepare(u"select sum(cheques), sum(amount) from due_day_sum where side = 'out'"_qs);
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toInt(), kClerks * kEach);
    EXPECT_EQ(check.value(1).toLongLong(), total.load());
}

TEST_F(ServerConcurrencyTest, AnEditOrDeleteOfARowAnotherUserChangedSinceItWasReadIsRefusedNamingHim)
{
    SqlDatabase first;
    first.openServer(server->connection());
    QString refusal;
    ASSERT_TRUE(saveNext(first, u"admin"_qs, 5000000, &refusal)) << refusal.toStdString();
    SqlDatabase second;
    second.openServer(server->connection());

    // Returns the row as a map, or an empty map once it is gone.
    const auto read = [](SqlDatabase &database) {
        SqlQuery query(database);
        query.prepare(u"select * from cheque_book where id = '140500001'"_qs);
        return query.next() ? query.record() : QVariantMap();
    };
    const auto edit = [](SqlDatabase &database, const QVariantMap &original, const QString &user, const QString &column,
                         const QVariant &value) {
        // The cheque starts from the row as read in both of its first two fields, so the save
        // compares against that old state; then one column and the change user and date are
        // overwritten.
        IssuedChequeRow cheque{original, original, false, {}};
        cheque.values.insert(column, value);
        cheque.values.insert(u"chg_user"_qs, user);
        cheque.values.insert(u"chg_date"_qs, kToday);
        SqlTransaction transaction(database);
        // A StaleRowError thrown here leaves before the commit and reaches the caller's try.
        const IssuedChequeSaved saved = SaveIssuedCheque({database, user, kToday}, cheque);
        transaction.commit();
        return saved.saved;
    };
    // Both connections read the row before either edits it, so the second holds a copy that the
    // first's edit makes stale.
    const QVariantMap readByFirst = read(first);
    const QVariantMap readBySecond = read(second);
    ASSERT_FALSE(readBySecond.isEmpty());
    ASSERT_TRUE(edit(first, readByFirst, u"ali"_qs, u"amount"_qs, qint64(6000000)));
    try {
        edit(second, readBySecond, u"reza"_qs, u"vajh"_qs, u"ديگري"_qs);
        FAIL() << "the second edit overwrote the first";
    } catch (const StaleRowError &error) {
        EXPECT_TRUE(error.message().contains(u"ali"_qs)) << error.message().toStdString();
        // The refusal names who changed the row and the change date, written with slashes.
        EXPECT_TRUE(error.message().contains(u"1405/01/15"_qs)) << error.message().toStdString();
    }
    // The refused edit left the first edit's amount and the payee as originally read.
    const QVariantMap stored = read(second);
    EXPECT_EQ(stored.value(u"amount"_qs).toLongLong(), 6000000);
    EXPECT_EQ(stored.value(u"vajh"_qs).toString(), readByFirst.value(u"vajh"_qs).toString());

    // A delete of the row as it was read before the change: refused too.
    try {
        // readBySecond still carries the values from before ali's change, so the delete is refused
        // the same way.
        DeleteRegisterRow(second, u"cheque_book"_qs, u"id"_qs, readBySecond);
        FAIL() << "the row another user changed was deleted";
    } catch (const StaleRowError &error) {
        EXPECT_TRUE(error.message().contains(u"ali"_qs)) << error.message().toStdString();
    }
    EXPECT_EQ(read(second).value(u"amount"_qs).toLongLong(), 6000000);

    // Deleted meanwhile: told so, on an edit and on a delete.
    DeleteRegisterRow(first, u"cheque_book"_qs, u"id"_qs, read(first));
    EXPECT_TRUE(read(second).isEmpty());
    // stored describes a row no longer there; an edit and a delete of it both throw StaleRowError.
    EXPECT_THROW(edit(second, stored, u"reza"_qs, u"vajh"_qs, u"ديگري"_qs), StaleRowError);
    EXPECT_THROW(DeleteRegisterRow(second, u"cheque_book"_qs, u"id"_qs, stored), StaleRowError);
}

} // namespace

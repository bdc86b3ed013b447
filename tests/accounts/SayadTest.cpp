// What the Sayad system asks of an issued cheque, on the delivered database:
// the reasons for payment, and the cheques printed and not registered.

#include "TestDatabaseFolder.h"

#include "accounts/SayadReasons.h"
#include "accounts/UnregisteredCheques.h"
#include "platform/db/SqlDatabase.h"
#include "texts/SolarHijri.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Opens the delivered database from a TestDatabaseFolder before each test. SetUp asserts the
// folder is valid first, so a missing folder fails the test instead of letting it run on a closed
// database.
class SayadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        folder.open(database);
    }

    TestDatabaseFolder folder;
    SqlDatabase database;
};

TEST_F(SayadTest, TheNineteenReasonsForPaymentAreDeliveredWithTheirTexts)
{
    // Maps each code to its expected text. std::map compares as a sorted set, so the order in
    // which ReadSayadReasons returns reasons does not matter, but a missing, extra or retexted
    // reason does.
    const std::map<QString, QString> delivered{
        {u"POSA"_qs, u"واريز حقوق"_qs},
        {u"IOSP"_qs, u"امور بيمه خدمات"_qs},
        {u"HIPA"_qs, u"امور درماني"_qs},
        {u"ISAP"_qs, u"امور سرمايه گذاري و بورس"_qs},
        {u"FXAP"_qs, u"امور ارزي در چارچوب ضوابط و مقررات"_qs},
        {u"DRPA"_qs, u"پرداخت قرض و تاديه ديون"_qs},
        {u"RTAP"_qs, u"امور بازنشستگي"_qs},
        {u"MPTP"_qs, u"معاملات اموال منقول"_qs},
        {u"IMPT"_qs, u"معاملات اموال غير منقول"_qs},
        {u"LMAP"_qs, u"مديريت نقدينگي"_qs},
        {u"CDAP"_qs, u"عوارض گمرکي"_qs},
        {u"TCAP"_qs, u"تسويه مالياتي"_qs},
        {u"GEAC"_qs, u"ساير خدمات دولتي"_qs},
        {u"LRPA"_qs, u"تسهيلات و تعهدات"_qs},
        {u"CCPA"_qs, u"توديع وثيقه"_qs},
        {u"GPAC"_qs, u"هزينه عمومي و امور روزمره"_qs},
        {u"CPAC"_qs, u"کمکهاي خيريه"_qs},
        {u"GPPC"_qs, u"خريد کالا"_qs},
        {u"SPAC"_qs, u"خريد خدمات"_qs},
    };
    std::map<QString, QString> read;
    for (const SayadReason &reason : ReadSayadReasons(database)) {
        // Every delivered reason must start out active; the failure output names the offending
        // code.
        EXPECT_TRUE(reason.active) << reason.code.toStdString();
        read.emplace(reason.code, reason.text);
    }
    EXPECT_EQ(read, delivered);

    // After one reason is deactivated, the default read lists only active reasons (18), while
    // passing true includes the inactive one as well (19). The label of an inactive reason still
    // begins with its code.
    database.execute(u"update sayad_reason set active = 0 where code = 'FXAP'"_qs);
    EXPECT_EQ(ReadSayadReasons(database).size(), 18);
    EXPECT_EQ(ReadSayadReasons(database, true).size(), 19);
    EXPECT_EQ(SayadReasonLabel(database, u"GPPC"_qs), u"GPPC خريد کالا"_qs);
    EXPECT_EQ(SayadReasonLabel(database, u"FXAP"_qs).left(4), u"FXAP"_qs) << "an inactive reason still names itself";
    // An unknown code yields no reason at all rather than an empty one.
    EXPECT_EQ(FindSayadReason(database, u"XXXX"_qs), std::nullopt);
}

TEST_F(SayadTest, ChequesPrintedLongerAgoThanAllowedAndNotRegisteredAreTold)
{
    const QDateTime now(QDate(2024, 8, 2), QTime(10, 0)); // 1403/05/12 10:00
    // Records one print of the given cheque at now minus the given hours. The date is written in
    // the solar calendar and the time as HH:mm:ss, the form in which print_log stores them.
    const auto printedHoursAgo = [&](const QString &id, int hours) {
        const QDateTime at = now.addSecs(-hours * 3600);
        database.execute(QStringLiteral("insert into print_log (cheque_id, output, source, print_date, print_time) "
                                        "values ('%1', 'x.pdf', 'designer', '%2', '%3')")
                             .arg(id, SolarHijri::ShamsiFromDate(at.date()), at.time().toString(u"HH:mm:ss"_qs)));
    };
    // Each case describes a cheque: the columns changed from the insert's values, how long ago it
    // was printed, and whether a 24-hour wait must report it.
    const struct
    {
        const char16_t *id;
        const char16_t *columns; // set on the cheque
        int printedHoursAgo;     // -1: never printed
        bool told;
    } cases[] = {
        {u"1", u"", 25, true},
        {u"2", u"", 23, false},
        {u"3", u"", -1, false},
        {u"4", u"sayad_registered = 1", 48, false},
        {u"5", u"status = 'voided'", 48, false},
        {u"6", u"status = 'cleared'", 48, false},
        {u"7", u"cheque_kind = 'digital'", 48, false},
        {u"8", u"sayad_registered = 0, status = 'delivered'", 30, true},
    };
    database.execute(u"insert into bank (bank_code, bank_name) values (1, 'ملت')"_qs);
    for (const auto &c : cases) {
        const QString id = QString::fromUtf16(c.id);
        // Every cheque is inserted with the same bank, amount and date, so only a case's own
        // columns and print time set it apart.
        database.execute(QStringLiteral("insert into cheque_book (id, chq_no, amount, vajh, bank_id, with_date, "
                                        "chq_date) values ('%1', '%1', 1000, 'x', 1, 1, '14030601')")
                             .arg(id));
        // An empty columns string leaves the row exactly as inserted.
        if (*c.columns)
            database.execute(u"update cheque_book set "_qs + QString::fromUtf16(c.columns) + u" where id = '"_qs + id
                             + u"'"_qs);
        if (c.printedHoursAgo >= 0)
            printedHoursAgo(id, c.printedHoursAgo);
    }
    printedHoursAgo(u"1"_qs, 2); // printed again since: the first print counts

    QStringList told;
    // With a 24-hour wait, cheque 1 (printed 25 hours ago) and cheque 8 (30 hours ago) are over
    // it. Cheque 2 at 23 hours is not, and cheque 3 was never printed. Cheques 4 to 7 are left out
    // by registration, status or kind, even though they were printed 48 hours ago. Cheque 1's
    // reprint 2 hours ago does not restart its wait.
    for (const UnregisteredCheque &cheque : ReadUnregisteredCheques(database, now, 24))
        told.append(cheque.id);
    // Cheque 8 comes before cheque 1 because its first print, 30 hours ago, is earlier than cheque
    // 1's first print, 25 hours ago.
    EXPECT_EQ(told, (QStringList{u"8"_qs, u"1"_qs})) << "the earliest printed first";
    EXPECT_EQ(CountUnregisteredCheques(database, now, 24), 2);
    // firstPrinted is the solar date and time of cheque 1's first print, 25 hours before now, not
    // of its later reprint.
    EXPECT_EQ(ReadUnregisteredCheques(database, now, 24).constLast().firstPrinted, u"14030511 09:00:00"_qs);
    // With a 20-hour wait, cheque 2 (printed 23 hours ago) joins cheques 1 and 8, giving 3.
    EXPECT_EQ(CountUnregisteredCheques(database, now, 20), 3) << "a shorter wait tells the one printed 23 hours ago";
    EXPECT_EQ(UnregisteredNotice(2, 24), u"2 چک بيش از 24 ساعت پيش چاپ شده و هنوز در سامانه صياد ثبت نشده است."_qs);
    // A count of zero gives an empty notice, so there is nothing to show.
    EXPECT_EQ(UnregisteredNotice(0, 24), QString());
}

} // namespace

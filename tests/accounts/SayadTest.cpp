// What the Sayad system asks of an issued cheque, on the delivered database:
// the reasons for payment.

#include "TempProgramFolder.h"

#include "accounts/SayadReasons.h"
#include "platform/db/SqlDatabase.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class SayadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database.open(folder.path(u"cheque.db"_qs));
    }

    TempProgramFolder folder;
    SqlDatabase database;
};

TEST_F(SayadTest, TheNineteenReasonsForPaymentAreDeliveredWithTheirTexts)
{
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
        EXPECT_TRUE(reason.active) << reason.code.toStdString();
        read.emplace(reason.code, reason.text);
    }
    EXPECT_EQ(read, delivered);

    database.execute(u"update sayad_reason set active = 0 where code = 'FXAP'"_qs);
    EXPECT_EQ(ReadSayadReasons(database).size(), 18);
    EXPECT_EQ(ReadSayadReasons(database, true).size(), 19);
    EXPECT_EQ(SayadReasonLabel(database, u"GPPC"_qs), u"GPPC خريد کالا"_qs);
    EXPECT_EQ(SayadReasonLabel(database, u"FXAP"_qs).left(4), u"FXAP"_qs) << "an inactive reason still names itself";
    EXPECT_EQ(FindSayadReason(database, u"XXXX"_qs), std::nullopt);
}

} // namespace

// The identifiers of the Sayad system as a user types them: what is stored,
// and what is refused with which message.

#include "texts/IdentityNumbers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One typed input and its expected outcome; a null stored means the reader must throw
// IdentityNumberError.
struct Case
{
    const char *typed;
    const char *stored; // null: refused
    const char *told;   // a part of the message when refused
};

// An accepted input must equal stored exactly; a refused one must carry a message containing told,
// and an empty told matches any message. Exceptions of other types escape the catch and fail the
// test.
void check(const std::function<QString(const QString &)> &read, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        try {
            const QString stored = read(typed);
            EXPECT_NE(c.stored, nullptr) << "accepted as " << stored.toStdString();
            if (c.stored) {
                EXPECT_EQ(stored, QString::fromUtf8(c.stored));
            }
        } catch (const IdentityNumberError &error) {
            EXPECT_EQ(c.stored, nullptr) << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.told))) << error.what();
        }
    }
}

TEST(IdentityNumbers, NationalCodes)
{
    // Dashes are dropped and Persian or Arabic-Indic digits are mapped to ASCII before the
    // ten-digit length and the check digit are tested; an all-same-digit code is refused even
    // though its sum passes.
    check(CheckedNationalCode,
          {
              {"0499370899", "0499370899", ""},
              {"001-234567-9", "0012345679", ""}, // dashes between groups
              {"۰۶۷۷۴۹۸۲۸۴", "0677498284", ""},   // Persian digits
              {"٠٠١٢٣٤٥٦٧٩", "0012345679", ""},   // Arabic-Indic digits
              {"0000000019", "0000000019", ""},   // remainder below 2: the remainder itself
              {"0499370898", nullptr, "رقم کنترل"},
              {"1111111111", nullptr, "معتبر نيست"}, // passes the sum, but is no code
              {"049937089", nullptr, "ده رقم"},
              {"04993708991", nullptr, "ده رقم"},
              {"04993708a9", nullptr, "ده رقم"},
          });
}

TEST(IdentityNumbers, LegalEntityIdsAndPayeeIds)
{
    // Legal entity IDs must have eleven digits, and a remainder of 10 is taken as a check digit of
    // 0.
    check(CheckedLegalEntityId,
          {
              {"10100302746", "10100302746", ""},
              {"14860032090", "14860032090", ""}, // remainder 10 counts as 0
              {"10100302747", nullptr, "رقم کنترل"},
              {"22222222222", nullptr, "معتبر نيست"},
              {"1010030274", nullptr, "يازده رقم"},
          });
    // A lambda is needed because CheckedPayeeId can also take a type, so it can't be passed
    // directly as a one-argument reader; without a type, ten digits get the national-code check,
    // eleven get the legal-entity check, and any other length is refused.
    check([](const QString &text) { return CheckedPayeeId(text); },
          {
              {"0499370899", "0499370899", ""},
              {"10100302746", "10100302746", ""},
              {"0499370898", nullptr, "کد ملي"},
              {"10100302747", nullptr, "شناسه ملي"},
              {"123456789012", nullptr, "ده رقمي"},
              {"", nullptr, "ده رقمي"},
          });
}

TEST(IdentityNumbers, PayeeIdsOfEachType)
{
    // The type an ID's length tells, as the register offers it.
    const std::pair<const char *, std::optional<PayeeIdType>> lengths[] = {
        {"0499370899", PayeeIdType::Natural},
        {"10100302746", PayeeIdType::Legal},
        {"۱۲۳۴۵۶۷۸۹۰۱۲", PayeeIdType::Foreign},
        {"1234-5678-9012", PayeeIdType::Foreign},
        {"123456789", std::nullopt},
        {"", std::nullopt},
    };
    // The type follows the digit count after normalising (10 natural, 11 legal, 12 foreign), and
    // any other count gives nullopt.
    for (const auto &[typed, type] : lengths)
        EXPECT_EQ(RecognisedPayeeIdType(QString::fromUtf8(typed)), type) << typed;

    // as() fixes the type, so that type's length rule applies even where the length would suggest
    // another type.
    const auto as = [](PayeeIdType type) { return [type](const QString &text) { return CheckedPayeeId(text, type); }; };
    check(as(PayeeIdType::Foreign),
          {
              {"۱۲۳۴ ۵۶۷۸ ۹۰۱۲", "123456789012", ""},
              {"12345678901", nullptr, "دوازده رقم"},
              {"12345678901a", nullptr, "دوازده رقم"},
          });
    check(as(PayeeIdType::Natural), {{"0499370899", "0499370899", ""}, {"10100302746", nullptr, "ده رقم"}});
    check(as(PayeeIdType::Legal), {{"10100302746", "10100302746", ""}, {"0499370899", nullptr, "يازده رقم"}});

    // Each type's code maps back to the same type, and an unknown code gives nullopt.
    for (const PayeeIdType type : PayeeIdTypes())
        EXPECT_EQ(PayeeIdTypeFromCode(PayeeIdTypeCode(type)), type);
    EXPECT_EQ(PayeeIdTypeFromCode(u"bearer"_qs), std::nullopt);
}

TEST(IdentityNumbers, ShebaNumbers)
{
    // Sheba text is upper-cased, stripped of blanks and digit-normalised, then must be IR plus 24
    // digits; the check digits catch a single changed digit and two swapped digits.
    check(CheckedSheba,
          {
              {"IR062960000000100324200001", "IR062960000000100324200001", ""},
              {"ir82 0540 1026 8002 0817 9090 02", "IR820540102680020817909002", ""},
              {"IR۰۶۲۹۶۰۰۰۰۰۰۰۱۰۰۳۲۴۲۰۰۰۰۱", "IR062960000000100324200001", ""},
              {"IR072960000000100324200001", nullptr, "کنترل"}, // a check digit off by one
              {"IR062960000000100324200010", nullptr, "کنترل"}, // two digits swapped
              {"DE062960000000100324200001", nullptr, "شروع شود"},
              {"IR06296000000010032420000", nullptr, "۲۴ رقم"},
              {"062960000000100324200001", nullptr, "۲۴ رقم"},
          });
}

TEST(IdentityNumbers, SayadIdentifiers)
{
    // Sayad IDs are only normalised and checked for sixteen digits.
    check(CheckedSayadId,
          {
              {"1234567890123456", "1234567890123456", ""},
              {"۱۲۳۴ ۵۶۷۸ ۹۰۱۲ ۳۴۵۶", "1234567890123456", ""},
              {"123456789012345", nullptr, "شانزده رقم"},
              {"12345678901234567", nullptr, "شانزده رقم"},
              {"123456789012345x", nullptr, "شانزده رقم"},
          });
}

} // namespace

/*
 * Checks the message dialog's language table. rowTexts flattens one row into a single list in a
 * fixed order: the row's own text, then the title of each kind from mtWarning up to mtCustom, then
 * the caption of each button in index order. The first test compares the English and Persian rows
 * against that order. The others check that the Persian row avoids two characters, that every row
 * has no empty text and no title for mtCustom, and that msgDlgLanguage falls back to the English
 * row for an index outside the table.
 */
#include "ui/kit/dialogs/MsgDlgLanguages.h"

#include <gtest/gtest.h>

namespace {

QStringList rowTexts(const InternationalTexts &row)
{
    QStringList texts{QString::fromUtf16(row.text)};
    // The loop stops before mtCustom, so the custom kind's title, which must be empty, never
    // reaches the non-empty check below.
    for (int kind = mtWarning; kind < mtCustom; ++kind)
        texts << row.title(MsgDlgType(kind));
    for (int button = 0; button < kMsgDlgButtonCount; ++button)
        texts << row.caption(MsgDlgButton(button));
    return texts;
}

TEST(MsgDlgLanguages, EnglishAndPersianRowsHoldTheProgramsTexts)
{
    // Sixteen entries: the row text, four titles and then eleven captions. "Cancel" appears twice
    // because the row text and the Cancel caption match.
    const QStringList english = {"Cancel", "Warning",   "Error",      "Information", "Confirm", "Yes",
                                 "No",     "OK",        "Cancel",     "Abort",       "Retry",   "Ignore",
                                 "All",    "No to all", "Yes to all", "Help"};
    // Same order as the English list, so a title or caption swapped in the table shows as a
    // mismatch at its position.
    const QStringList persian = {u"انصراف"_qs, u"هشدار"_qs,        u"خطا"_qs,          u"اطلاعات"_qs,
                                 u"تاييد"_qs,  u"بلي"_qs,          u"خير"_qs,          u"تاييد"_qs,
                                 u"انصراف"_qs, u"لغو"_qs,          u"سعي مجدد"_qs,     u"ناديده بگير"_qs,
                                 u"همه"_qs,    u"خير براي همه"_qs, u"بلي براي همه"_qs, u"راهنما"_qs};
    EXPECT_EQ(rowTexts(InternationalTable[langEnglish]), english);
    EXPECT_EQ(rowTexts(InternationalTable[langPersian]), persian);
}

TEST(MsgDlgLanguages, PersianRowUsesTheProgramsYehAndKeheh)
{
    // The program's Persian is written with the Arabic yeh U+064A and the
    // keheh U+06A9, never the Farsi yeh U+06CC or the Arabic kaf U+0643.
    for (const QString &text : rowTexts(InternationalTable[langPersian])) {
        EXPECT_FALSE(text.contains(QChar(0x06CC))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x0643))) << text.toStdString();
    }
}

TEST(MsgDlgLanguages, EveryRowIsCompleteAndCustomHasNoTitle)
{
    for (int language = 0; language < kMsgDlgLanguageCount; ++language) {
        SCOPED_TRACE(language);
        const InternationalTexts &row = InternationalTable[language];
        for (const QString &text : rowTexts(row))
            EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(row.title(mtCustom).isEmpty());
    }
    // Addresses are compared, so msgDlgLanguage must hand back a reference into InternationalTable
    // itself. Both the count and -1 land on the English row.
    EXPECT_EQ(&msgDlgLanguage(langPersian), &InternationalTable[langPersian]);
    EXPECT_EQ(&msgDlgLanguage(kMsgDlgLanguageCount), &InternationalTable[langEnglish]);
    EXPECT_EQ(&msgDlgLanguage(-1), &InternationalTable[langEnglish]);
}

} // namespace

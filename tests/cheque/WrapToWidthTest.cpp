#include "cheque/WrapToWidth.h"
#include "cheque/DesignerMetrics.h"

#include "platform/fonts/FontSubstitutions.h"
#include "texts/PersianWords.h"

#include <gtest/gtest.h>

namespace {

// One pixel a character: the breaking rules without any font.
double characters(const QString &line)
{
    return double(line.size());
}

struct WrapCase
{
    const char16_t *text;
    double maxWidth;
    const char16_t *expected;
    int lines;
};

TEST(WrapToWidth, BreaksBeforeBlanksAndJoiningVav)
{
    const WrapCase cases[] = {
        // The blank travels with the word after it.
        {u"aaa bbb ccc", 7, u"aaa bbb\r\n ccc", 2},
        {u"aaa bbb ccc", 11, u"aaa bbb ccc", 1},
        // A joining و starts the next line, joiner included.
        {u"صدوپنجاه هزار", 5, u"صد\r\nوپنجاه\r\n هزار", 3},
        {u"صدوپنجاه هزار", 8, u"صدوپنجاه\r\n هزار", 2},
        // The و inside ميليون, نود, دويست and تومان is no break.
        {u"يک ميليون وپانصدهزار", 9, u"يک ميليون\r\n وپانصدهزار", 2},
        {u"نود هزار", 3, u"نود\r\n هزار", 2},
        {u"دويست هزار", 5, u"دويست\r\n هزار", 2},
        {u"پنج تومان تمام", 9, u"پنج تومان\r\n تمام", 2},
        // The و of دو after a joiner stays with its word ...
        {u"سيصدودو هزار", 4, u"سيصد\r\nودو\r\n هزار", 3},
        // ... but the second character of the text is a break.
        {u"دو هزار", 1, u"د\r\nو\r\n هزار", 3},
        // A و counts only while a blank follows somewhere after it.
        {u"يک هزاروپانصد", 3, u"يک\r\n هزاروپانصد", 2},
        // A first segment wider than the box starts with a line break.
        {u"نود هزار", 1, u"\r\nنود\r\n هزار", 3},
        // No blank at all: one segment, never split.
        {u"هزاروپانصدوده", 100, u"هزاروپانصدوده", 1},
        {u"هزاروپانصدوده", 4, u"\r\nهزاروپانصدوده", 2},
        {u"", 10, u"", 1},
    };
    for (const WrapCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " at " + std::to_string(c.maxWidth));
        const WrappedText wrapped = WrapToWidth(text, c.maxWidth, characters);
        EXPECT_EQ(wrapped.text, QString::fromUtf16(c.expected));
        EXPECT_EQ(wrapped.lines, c.lines);
    }
}

class WrapToWidthFont : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerFontSubstitutions(); }
};

// In a real font: every amount's words, wrapped at a range of widths, come
// back whole without their line breaks, and every line fits unless it is a
// single segment.
TEST_F(WrapToWidthFont, LinesFitTheWidthInTheFont)
{
    const QFont font = DesignerMetrics::font(u"Tahoma"_qs, 8, true);
    const QStringList amounts = {u"1500000"_qs, u"999999999999999"_qs, u"1234567890"_qs, u"2000000"_qs,
                                 u"302000205"_qs};
    for (const QString &amount : amounts) {
        const QString text = PersianWords::AmountToWords(amount).trimmed() + u" ريال تمام/****"_qs;
        for (double width : {60.0, 120.0, 250.0, 600.0}) {
            SCOPED_TRACE(amount.toStdString() + " at " + std::to_string(width));
            const WrappedText wrapped = WrapToWidth(text, width, font);
            EXPECT_EQ(QString(wrapped.text).remove(u"\r\n"_qs), text);
            const QStringList lines = wrapped.text.split(u"\r\n"_qs);
            EXPECT_EQ(lines.size(), wrapped.lines);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // A segment holds no blank but its leading separator, so a
                // line with an inner blank joins segments and must fit.
                const QString &line = lines[i];
                if (line.trimmed().contains(u' ')) {
                    EXPECT_LE(DesignerMetrics::textWidth(font, line), width) << line.toStdString();
                }
                // The separator starts the next line.
                if (i > 0 && !lines[i - 1].isEmpty()) {
                    EXPECT_TRUE(line.startsWith(u' ') || line.startsWith(u'\u0648')) << line.toStdString();
                }
            }
        }
    }
    // A wide box takes the words on one line.
    EXPECT_EQ(WrapToWidth(u"يک ميليون وپانصدهزار ريال"_qs, 2000, font).lines, 1);
}

// The measure is the designer's pixels at 96 per inch, not the screen's.
TEST_F(WrapToWidthFont, MeasuresInDesignerPixels)
{
    EXPECT_EQ(DesignerMetrics::font(u"Tahoma"_qs, 8, true).pixelSize(), 11);
    EXPECT_EQ(DesignerMetrics::font(u"Tahoma"_qs, 12, false).pixelSize(), 16);
    EXPECT_EQ(DesignerMetrics::nearest(2.5), 2);
    EXPECT_EQ(DesignerMetrics::nearest(3.5), 4);
    EXPECT_EQ(DesignerMetrics::nearest(-2.5), -2);
    EXPECT_EQ(DesignerMetrics::pixelsOf(155), 586);
    // A QFont given in points wraps as the measuring font of those points.
    QFont points(u"Tahoma"_qs);
    points.setPointSize(8);
    points.setBold(true);
    const QString text = PersianWords::AmountToWords(u"999999999999999").trimmed();
    EXPECT_EQ(WrapToWidth(text, 200, points), WrapToWidth(text, 200, DesignerMetrics::font(u"Tahoma"_qs, 8, true)));
}

} // namespace

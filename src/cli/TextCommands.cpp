/*
 * Defines the text subcommands of cheque-cli as a table of TextCommand entries. Each entry pairs
 * its help text and accepted flags with a convert function that turns one operand into one line.
 * The table is built once, on the first call to textCommands, and findTextCommand looks commands
 * up in it by exact name. withAsciiDigits is shared with the print commands so that operands can
 * be typed with Persian or Arabic-Indic digits.
 */
#include "TextCommands.h"

#include "texts/PersianWords.h"
#include "texts/Rials.h"
#include "texts/SolarHijri.h"
#include "texts/TextError.h"

namespace {

// Any number as text, as the receipt's amount line takes it; a fraction is
// refused, never rounded.
Rials parseAmount(const QString &text)
{
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    if (!ok)
        throw InvalidNumberError(QStringLiteral("«%1» مبلغ معتبري نيست.").arg(text));
    return RialsOfReal(amount);
}

QList<TextCommand> buildCommands()
{
    // Each entry gives its name, synopsis, description and flags, then whether it takes operands,
    // then convert.
    QList<TextCommand> commands;
    commands.append({u"words"_qs,
                     u"DIGITS..."_qs,
                     u"the whole amount of Rials given as digits, in Persian words"_qs,
                     {},
                     true,
                     [](const QString &operand, const QStringList &) {
                         return PersianWords::AmountToWords(withAsciiDigits(operand));
                     }});
    commands.append({u"receipt-words"_qs,
                     u"AMOUNT..."_qs,
                     u"the amount line of the receipt page (absolute amount, the receipt's own spelling)"_qs,
                     {},
                     true,
                     [](const QString &operand, const QStringList &) {
                         return PersianWords::ReceiptAmountText(parseAmount(withAsciiDigits(operand)));
                     }});
    commands.append({u"shamsi"_qs,
                     u"YYYY/MM/DD..."_qs,
                     u"the Gregorian date as a Solar Hijri date yyyymmdd"_qs,
                     {},
                     true,
                     [](const QString &operand, const QStringList &) {
                         return SolarHijri::ShamsiFromGregorian(withAsciiDigits(operand).trimmed());
                     }});
    commands.append({u"date-words"_qs,
                     u"[--day] [--month] [--year] DATE..."_qs,
                     u"the Solar Hijri date (yyyymmdd, yyyy/mm/dd, yymmdd, yy/mm/dd) in words"_qs,
                     {u"--day"_qs, u"--month"_qs, u"--year"_qs},
                     true,
                     [](const QString &operand, const QStringList &flags) {
                         // Each of --day, --month and --year is passed as a bool that says whether
                         // that flag was given.
                         return PersianWords::DateToWords(withAsciiDigits(operand).trimmed(),
                                                          flags.contains(u"--day"_qs), flags.contains(u"--month"_qs),
                                                          flags.contains(u"--year"_qs));
                     }});
    commands.append(
        {u"slash"_qs,
         u"DATE..."_qs,
         u"yyyymmdd as yyyy/mm/dd, yymmdd as yy/mm/dd (any other length: an empty line)"_qs,
         {},
         true,
         [](const QString &operand, const QStringList &) { return SolarHijri::SlashDate(operand.trimmed()); }});
    // today takes no operands, and its convert ignores the operand and flags it is handed.
    commands.append({u"today"_qs,
                     QString(),
                     u"today's Solar Hijri date yyyymmdd"_qs,
                     {},
                     false,
                     [](const QString &, const QStringList &) { return SolarHijri::TodayShamsi(); }});
    return commands;
}

} // namespace

const QList<TextCommand> &textCommands()
{
    // A function-local static: built on the first call, initialised thread-safely, and shared by
    // every caller after that.
    static const QList<TextCommand> commands = buildCommands();
    return commands;
}

const TextCommand *findTextCommand(const QString &name)
{
    // Linear search by exact, case-sensitive name. The returned pointer refers into the static
    // table, so it stays valid for the program's life; nullptr when nothing matches.
    for (const TextCommand &command : textCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString withAsciiDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // U+06F0 to U+06F9 are the Persian digits and U+0660 to U+0669 the Arabic-Indic ones, and
        // each maps by its offset from the zero digit, e.g. U+06F5 becomes 5. Every other
        // character is kept as it is.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return result;
}

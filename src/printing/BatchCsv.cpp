/*
 * Turns a batch CSV into a BatchPlan of cheques. ReadBatchCsvFile loads the bytes, refusing more
 * than kBatchCsvMaxBytes. ReadBatchCsv then decodes them with decodedText, splits them with
 * readRecords, checks the head row and validates each later row's layout, amount, date, payee and
 * optional sayad field against the layouts in `database`. Every fault throws BatchFileError
 * through refuse, naming the line and column, and the first fault ends the whole read, so no
 * partial plan is returned.
 */
#include "BatchCsv.h"

#include "PrintLog.h"
#include "PrintedAmount.h"

#include "cheque/ChequeTexts.h"
#include "cheque/JobLayouts.h"
#include "platform/notify/BidiText.h"
#include "platform/notify/ErrorText.h"
#include "texts/IdentityNumbers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

struct CsvRecord
{
    // The line the record starts on, so a quoted field that runs over several lines is still
    // reported at its first line.
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
};

// RFC 4180 records: quoted fields may hold commas, doubled quotes and line
// breaks. A quote left open throws.
QList<CsvRecord> readRecords(const QString &text)
{
    QList<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    const auto endRecord = [&] {
        record.fields.append(field);
        field.clear();
        fieldStarted = false;
        // A line with nothing on it is no record.
        if (!(record.fields.size() == 1 && record.fields.first().trimmed().isEmpty()))
            records.append(record);
        record = CsvRecord{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, and the second of the pair is
            // skipped.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // An LF inside quotes stays in the field but still counts toward the line numbers
                // of later records.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at a field's start; a quote later in the field is plain text.
        // Text after a closing quote is appended to the same field.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            record.fields.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n') {
            ++line;
            endRecord();
        } else if (c != u'\r') {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw BatchFileError(QStringLiteral("سطر %1: نقل قول باز مانده و بسته نشده است.").arg(record.line));
    // Ends a last record that has no LF. After a trailing LF, nothing is pending, so no empty
    // record is added.
    if (fieldStarted || !field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return records;
}

[[noreturn]] void refuse(int line, const QString &column, const QString &why)
{
    throw BatchFileError(QStringLiteral("سطر %1، ستون %2: %3").arg(line).arg(column, why));
}

// The line (from 1) of the character at `position`.
int lineAt(const QByteArray &bytes, qsizetype position)
{
    // Counts the LFs before `position`: for "a\nb\nc", position 4 (the "c") gives 2 + 1 = 3.
    return int(bytes.left(position).count('\n')) + 1;
}

// The file as text, refused with the fault that makes it unreadable: too
// many lines, bytes that are not UTF-8, replacement characters that stand
// where a program before lost characters, line ends of CR alone.
QString decodedText(const QByteArray &csv)
{
    // A last line without LF counts as a line: "a\nb" gives 2 and "a\n" gives 1, while an empty
    // file gives 0.
    const qsizetype lines = csv.count('\n') + (csv.endsWith('\n') || csv.isEmpty() ? 0 : 1);
    if (lines > kBatchCsvMaxLines) {
        throw BatchFileError(
            QStringLiteral(
                "فايل %1 سطر دارد و بيش از %2 سطر در يک بار چاپ نمي‌شود؛ آن را به چند "
                "فايل بشکنيد.")
                .arg(lines)
                .arg(kBatchCsvMaxLines));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(csv);
    if (utf8.hasError()) {
        // fromUtf8 puts a replacement character where bytes fail to decode, so the first one
        // locates the line to report.
        const QString valid = QString::fromUtf8(csv);
        const qsizetype bad = valid.indexOf(QChar::ReplacementCharacter);
        const int line = bad < 0 ? 1 : int(valid.left(bad).count(u'\n')) + 1;
        throw BatchFileError(
            QStringLiteral(
                "سطر %1: بايت‌هايي دارد که UTF-8 نيستند. فايل را با رمزگذاري UTF-8 ذخيره "
                "کنيد.")
                .arg(line));
    }
    // A replacement character that was decoded correctly is refused as well.
    if (const qsizetype bad = text.indexOf(QChar::ReplacementCharacter); bad >= 0) {
        throw BatchFileError(
            QStringLiteral(
                "سطر %1: نويسه جايگزين %2 دارد، نشان نويسه‌اي که پيش از اين در تبديل "
                "فايل از دست رفته است. متن درست را به جاي آن بنويسيد.")
                .arg(int(text.left(bad).count(u'\n')) + 1)
                .arg(Isolated(u"U+FFFD"_qs)));
    }
    // Checked on the raw bytes: each CR must be followed by LF, and a CR as the last byte fails as
    // well.
    for (qsizetype i = csv.indexOf('\r'); i >= 0; i = csv.indexOf('\r', i + 1)) {
        if (i + 1 >= csv.size() || csv[i + 1] != '\n') {
            throw BatchFileError(
                QStringLiteral("سطر %1: پايان سطر تنها نويسه CR است. فايل را با پايان سطر LF يا CR LF ذخيره کنيد.")
                    .arg(lineAt(csv, i)));
        }
    }
    // The byte order mark is removed only after the checks, so that it does not become part of the
    // first head.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// An amount of whole Rials: digits, or digits grouped by threes with
// thousands separators.
QString amountDigits(const QString &field)
{
    // One to three digits, then groups of exactly three after "," or "٬". "1,250,000" becomes
    // "1250000"; "12,50" does not match and is returned with its comma for the amount check to
    // judge.
    static const QRegularExpression grouped(u"^[0-9]{1,3}([,٬][0-9]{3})+$"_qs);
    const QString compact = CompactDigits(field);
    if (grouped.match(compact).hasMatch())
        return QString(compact).remove(u',').remove(u'٬');
    return compact;
}

} // namespace

QByteArray ReadBatchCsvFile(const QString &path)
{
    const QString shown = Isolated(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BatchFileError(QStringLiteral("فايل %1 خوانده نشد: %2").arg(shown, file.errorString()));
    const auto tooBig = [&] {
        return BatchFileError(
            QStringLiteral(
                "فايل %1 بزرگ‌تر از %2 مگابايت است و خوانده نمي‌شود؛ آن را به چند "
                "فايل بشکنيد.")
                .arg(shown)
                .arg(kBatchCsvMaxBytes / (1024 * 1024)));
    };
    // The size is checked before reading where the size is known; reading one byte past the limit
    // also catches a sequential or growing file.
    if (!file.isSequential() && file.size() > kBatchCsvMaxBytes)
        throw tooBig();
    // A file that grows while it is read is read no further than the limit.
    const QByteArray bytes = file.read(kBatchCsvMaxBytes + 1);
    if (bytes.size() > kBatchCsvMaxBytes)
        throw tooBig();
    // A read error after partial bytes is refused rather than returning a cut file.
    if (file.error() != QFileDevice::NoError)
        throw BatchFileError(QStringLiteral("فايل %1 خوانده نشد: %2").arg(shown, file.errorString()));
    return bytes;
}

BatchPlan ReadBatchCsv(SqlDatabase &database, const QByteArray &csv, const std::optional<ChequeOptions> &options)
{
    const QString text = decodedText(csv);
    const QList<CsvRecord> records = readRecords(text);
    if (records.isEmpty())
        throw BatchFileError(u"فايل خالي است."_qs);

    // The heads: which column holds what.
    QStringList heads;
    // Heads are trimmed and lowercased, so " Amount" matches "amount".
    for (const QString &head : records.first().fields)
        heads.append(head.trimmed().toLower());
    // The first head decides whether column 1 holds a bank number (its active layout) or a layout
    // id.
    const bool byBank = heads.value(0) == u"bank";
    if (!byBank && heads.value(0) != u"layout")
        refuse(records.first().line, u"1"_qs,
               u"سطر نخست بايد نام ستون ها باشد: bank يا layout، amount، date، payee و اگر هست sayad."_qs);
    const QStringList expected{u"amount"_qs, u"date"_qs, u"payee"_qs};
    for (int i = 0; i < expected.size(); ++i) {
        if (heads.value(i + 1) != expected[i])
            refuse(records.first().line, QString::number(i + 2),
                   QStringLiteral("نام ستون بايد %1 باشد.").arg(expected[i]));
    }
    // A fifth head is allowed only as "sayad", and no sixth head is allowed.
    const bool withSayad = heads.size() > 4;
    if (withSayad && (heads[4] != u"sayad" || heads.size() > 5))
        refuse(records.first().line, u"5"_qs, u"پس از payee تنها ستون sayad مي آيد."_qs);

    BatchPlan plan;
    JobLayouts layouts(database);
    static const QRegularExpression digitsOnly(u"^[0-9]+$"_qs);
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        const int line = record.line;
        // The column reported is one past the shorter count: a row of 3 fields under 4 heads
        // points at column 4.
        if (record.fields.size() != heads.size())
            refuse(line, QString::number(std::min(record.fields.size(), heads.size()) + 1),
                   QStringLiteral("%1 ستون دارد؛ %2 ستون بايد باشد.").arg(record.fields.size()).arg(heads.size()));

        // The field is matched after CompactDigits and converted to a number only once it is all
        // ASCII digits.
        const QString first = CompactDigits(record.fields[0]);
        if (!digitsOnly.match(first).hasMatch())
            refuse(line, heads[0], QStringLiteral("«%1» عدد نيست.").arg(record.fields[0]));
        const ChequeDef *layout = nullptr;
        if (byBank) {
            layout = layouts.ActiveForBank(first.toInt());
            if (!layout)
                refuse(line, heads[0], QStringLiteral("بانک %1 نوع چک فعالي ندارد.").arg(first));
        } else {
            layout = layouts.ById(first.toInt());
            if (!layout)
                refuse(line, heads[0], QStringLiteral("نوع چک %1 وجود ندارد.").arg(first));
        }

        const QString amountText = amountDigits(record.fields[1]);
        const std::optional<Rials> amount = ReadPrintedAmount(amountText);
        // The too-large fault is checked before the general refusal, so that a huge amount gets
        // its own reason.
        if (const QString tooLarge = AmountTooLargeFault(amountText); !tooLarge.isEmpty())
            refuse(line, u"amount"_qs, tooLarge);
        if (!amount || *amount <= 0) {
            refuse(line, u"amount"_qs,
                   QStringLiteral("مبلغ «%1» پذيرفته نيست؛ مبلغ را به ريال و با رقم بنويسيد (جداکننده هزارگان تنها "
                                  "ميان دسته‌هاي سه‌رقمي).")
                       .arg(record.fields[1].trimmed()));
        }

        // The date group is optional, so an empty date passes this shape; its slashes are removed
        // and ValidateChequeDate judges the 8 digits.
        static const QRegularExpression dateShape(u"^([0-9]{4}/[0-9]{2}/[0-9]{2}|[0-9]{8})?$"_qs);
        QString date = CompactDigits(record.fields[2]);
        if (!dateShape.match(date).hasMatch())
            refuse(line, u"date"_qs,
                   QStringLiteral("تاريخ «%1» پذيرفته نيست؛ آن را به شکل yyyy/mm/dd يا yyyymmdd بنويسيد.")
                       .arg(record.fields[2].trimmed()));
        date.remove(u'/');
        try {
            ChequeTexts::ValidateChequeDate(date);
        } catch (const std::exception &error) {
            refuse(line, u"date"_qs, ErrorText(error));
        }

        const QString payee = record.fields[3].trimmed();
        if (payee.isEmpty())
            refuse(line, u"payee"_qs, u"در وجه خالي است."_qs);
        if (const QString fault = PayeeFault(payee); !fault.isEmpty())
            refuse(line, u"payee"_qs, fault);
        // An empty sayad field is allowed row by row even when the column exists.
        if (withSayad && !record.fields[4].trimmed().isEmpty()) {
            try {
                CheckedSayadId(record.fields[4]);
            } catch (const std::exception &error) {
                refuse(line, u"sayad"_qs, ErrorText(error));
            }
        }
        // What the composer would refuse (an amount without words, Toman on
        // an amount that is no whole tens) is refused here, before printing.
        try {
            // Called only for its exceptions; the result is discarded. The given options win over
            // the layout's stored ones, and any fault is reported under the amount column.
            ChequePrintInputFor(*layout, *amount, date, payee, options.value_or(ChequeOptions::Stored(*layout)));
        } catch (const std::exception &error) {
            refuse(line, u"amount"_qs, ErrorText(error));
        }
        // Each cheque is labelled with its source line, so later messages can point back to the
        // row.
        plan.cheques.append({QStringLiteral("سطر %1").arg(line), QString(), layout->id, *amount, date, payee});
    }
    return plan;
}

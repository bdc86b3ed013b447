/*
 * Carries statements and values between the program and the database server through libpq. The
 * statements are written for the file engine. Translated scans a statement once. It copies quoted
 * text, dollar-quoted bodies and comments untouched, turns backtick names into double-quoted ones
 * and numbers the parameters as $1, $2 and so on. It then rewrites a few file-engine idioms with
 * regular expressions. Bound values go out as text with a server type number, and result cells
 * come back as the QVariant kinds the file engine would give. ErrorOf puts a Persian explanation
 * in front of the server's text for the failures a user can act on.
 */
#include "ServerText.h"

#include "BoundValue.h"
#include "Cp1256Codec.h"
#include "DatabaseError.h"
#include "platform/notify/BidiText.h"

#include <QRegularExpression>

#include <libpq-fe.h>

namespace {

// Type numbers of the server's built-in types.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;
constexpr Oid kText = 25;

// True for a character that may open a parameter name or a dollar-quote tag: a letter by Qt's
// Unicode rules, or an underscore, but never a digit.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A later character of such a name: letters, digits or underscore. So `:x1` reads as one name that
// ends at the first space or punctuation.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

namespace ServerText {

Statement Translated(const QString &sql)
{
    Statement statement;
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Gives each distinct name one number, so `:id` written twice becomes the same $n. An empty
    // name (a bare `?`) always gets a new number and is recorded as "?". For example, with names
    // [":a"] a bare ? becomes $2 and a later :a is $1 again.
    auto numberOf = [&](const QString &name) {
        qsizetype index = name.isEmpty() ? -1 : statement.names.indexOf(name);
        if (index < 0) {
            statement.names.append(name.isEmpty() ? u"?"_qs : name);
            index = statement.names.size() - 1;
        }
        return u'$' + QString::number(index + 1);
    };
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text is copied as it stands, so a colon, question mark or backtick inside a
        // literal is never read as a parameter or a name quote.
        if (c == u'\'' || c == u'"') {
            // A quoted text or name runs to its closing quote; a doubled
            // quote stays inside.
            qsizetype end = i + 1;
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out += QStringView(sql).mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == u'$' && i + 1 < n && (sql[i + 1] == u'$' || isNameStart(sql[i + 1]))) {
            // A body between dollar quotes ($$ or $tag$) is the server's own
            // text and stays as it is.
            qsizetype tagEnd = i + 1;
            while (tagEnd < n && sql[tagEnd] != u'$' && isNamePart(sql[tagEnd]))
                ++tagEnd;
            // No closing $ after the tag, as in `$abc ` followed by a space: the $ is copied alone
            // and scanning resumes at the next character.
            if (tagEnd >= n || sql[tagEnd] != u'$') {
                out += c;
                ++i;
                continue;
            }
            const QString tag = sql.mid(i, tagEnd + 1 - i);
            // The body runs to the next copy of the same tag, so `$fn$ select 1 $fn$` is copied
            // whole. Without a closing tag the rest of the text is copied.
            qsizetype end = sql.indexOf(tag, tagEnd + 1);
            end = end < 0 ? n : end + tag.size();
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'`') {
            // The file's other quoting of a name is the server's double quote.
            qsizetype end = sql.indexOf(u'`', i + 1);
            // An unclosed backtick makes the rest of the text the name, and its double quote is
            // closed at the end.
            if (end < 0)
                end = n;
            out += u'"';
            out += QStringView(sql).mid(i + 1, end - i - 1);
            out += u'"';
            i = end + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment is copied up to but not including its newline, which the next pass
            // copies as an ordinary character.
            qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype end = sql.indexOf(u"*/"_qs, i + 2);
            end = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Checked before named parameters so that `x::text` is never read as a parameter
            // `:text`.
            out += u"::"_qs; // a cast
            i += 2;
        } else if ((c == u':' || c == u'@') && i + 1 < n && isNameStart(sql[i + 1])) {
            // The recorded name keeps its prefix, so `:a` and `@a` are two different parameters.
            qsizetype end = i + 1;
            while (end < n && isNamePart(sql[end]))
                ++end;
            out += numberOf(sql.mid(i, end - i));
            i = end;
        } else if (c == u'?') {
            // `?3` is recorded by its whole text, so every `?3` shares one number, while each bare
            // `?` gets its own.
            qsizetype end = i + 1;
            while (end < n && sql[end].isDigit())
                ++end;
            out += end > i + 1 ? numberOf(sql.mid(i, end - i)) : numberOf(QString());
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    // The file's whole numbers hold 64 bits; the server's "integer" only 32.
    static const QRegularExpression wholeCast(uR"(\bas\s+integer\b)"_qs, QRegularExpression::CaseInsensitiveOption);
    out.replace(wholeCast, u"as bigint"_qs);
    // A whole number padded with zeros, as the due list's keys write it.
    static const QRegularExpression padded(uR"(printf\('%0(\d+)d',\s*([^)]+)\))"_qs);
    // For example, `printf('%05d', n)` becomes `lpad(cast(n as text), 5, '0')`. The argument runs
    // up to the first closing parenthesis.
    out.replace(padded, u"lpad(cast(\\2 as text), \\1, '0')"_qs);
    // A unary plus that keeps the file's planner off an index: the server
    // has none for text, and plans for itself.
    static const QRegularExpression unaryPlus(uR"(\b(and|or|where|on|by)\s+\+(?=[A-Za-z_]))"_qs,
                                              QRegularExpression::CaseInsensitiveOption);
    // `where +name = 1` becomes `where name = 1`. The lookahead wants a letter or underscore right
    // after the plus, so `and + 1` stays as it is.
    out.replace(unaryPlus, u"\\1 "_qs);
    // Text already compares byte by byte on the server (ServerStatements).
    static const QRegularExpression binary(uR"(\bcollate\s+binary\b)"_qs, QRegularExpression::CaseInsensitiveOption);
    out.replace(binary, u"collate \"C\""_qs);
    // Stored keeps the text within what code page 1256 holds, as the file engine's statements are.
    statement.text = Stored(out);
    return statement;
}

// Each non-null kind is sent as text with the type its kind alone implies. A Null kind returns the
// default Value, whose null flag is set.
Value ValueFor(const QVariant &value)
{
    switch (BoundKindOf(value)) {
    case BoundKind::Null:
        return {};
    case BoundKind::Whole:
        return {false, false, QByteArray::number(value.toLongLong()), kInt8};
    case BoundKind::Real:
        // Seventeen significant digits let a double come back exactly, so 0.1 is sent as
        // 0.10000000000000001.
        return {false, false, QByteArray::number(value.toDouble(), 'g', 17), kFloat8};
    case BoundKind::Bytes:
        // Bytes are marked binary so they are sent unescaped in binary format.
        return {false, true, value.toByteArray(), kBytea};
    case BoundKind::Text:
        break;
    }
    return {false, false, Stored(value.toString()), kText};
}

QByteArray Stored(const QString &text)
{
    // Plain ASCII is the same in both, and most statements are.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    // ASCII needs no round trip because it is the same in UTF-8 and in the code page.
    if (ascii)
        return text.toUtf8();
    // The round trip through code page 1256 keeps the server's text to what the file engine could
    // hold. Encoding fails for characters outside the code page, as the header describes.
    return Cp1256::decode(Cp1256::encode(text)).toUtf8();
}

DatabaseError ErrorOf(pg_conn *connection, pg_result *result)
{
    // The result's message is preferred. With no result, or an empty message, the connection's
    // message is used.
    QString engine = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
    if (engine.isEmpty() && connection)
        engine = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const char *field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString state = field ? QString::fromLatin1(field) : QString();
    // A broken connection that gave no state of its own gets 08006, so isConnectionLost recognises
    // it below.
    if (state.isEmpty() && connection && PQstatus(connection) == CONNECTION_BAD)
        state = u"08006"_qs; // connection failure
    QString words;
    // Only a lost connection and the listed states get an explanation; any other state passes
    // through with the server's text alone.
    if (DatabaseError(engine, state).isConnectionLost()) {
        words = u"ارتباط با سرور پايگاه داده قطع شد و آنچه در حال نوشتن بود نوشته نشد. "
                u"آنچه وارد کرده ايد سر جايش است؛ کار بعدي دوباره به سرور وصل مي شود."_qs;
    } else if (state == u"53100"_qs) {
        words = u"ديسک سرور پايگاه داده پر است و چيزي نوشته نشد. به مدير سرور خبر دهيد."_qs;
    } else if (state == u"55P03"_qs) {
        words = u"پايگاه داده در دست کاربر ديگري است و پس از چند ثانيه انتظار آزاد نشد. "
                u"چيزي نوشته نشد؛ کمي بعد دوباره امتحان کنيد."_qs;
    } else if (state == u"42501"_qs || state == u"28P01"_qs || state == u"28000"_qs) {
        words = u"سرور پايگاه داده اين کار را به اين ورود اجازه نداد."_qs;
    }
    if (words.isEmpty())
        return DatabaseError(engine, state);
    // The server's own text follows in parentheses, wrapped by Isolated so its direction does not
    // disturb the Persian words.
    return DatabaseError(words + u" ("_qs + Isolated(engine) + u')', state);
}

// Reads the text-format cells that runOnServer asks for and maps them by the column's type number.
QVariant ValueOf(pg_result *result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kBool:
        // The server writes truth values as 't' or 'f', which become 1 and 0.
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        // fromRawData wraps libpq's buffer without copying, and the number is parsed before the
        // result is cleared.
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case kFloat4:
    case kFloat8:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case kNumeric: {
        // A sum of whole numbers comes back as numeric without a point.
        const QByteArray digits = QByteArray::fromRawData(text, length);
        bool whole = false;
        // For example, "42" parses as qint64 42. "42.5" fails the whole-number parse and falls
        // through to the double 42.5.
        const qint64 value = digits.toLongLong(&whole);
        if (whole)
            return QVariant(value);
        return QVariant(digits.toDouble());
    }
    case kBytea: {
        size_t size = 0;
        // Turns bytea's escaped text form into raw bytes. Those bytes are copied into the
        // QByteArray before libpq's buffer is freed.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(value);
    }
    default:
        // Other types arrive as UTF-8 because openServer sets client_encoding to UTF8.
        return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace ServerText

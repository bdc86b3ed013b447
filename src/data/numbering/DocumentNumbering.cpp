/*
 * Turns a tran_setup rule into a document number without touching the database. RecipeWalk reads
 * the key_str recipe token by token against the caller's arguments and record, and yields a prefix
 * and a sequence width. GreatestNumberStatement, with its low and high bounds, searches for the
 * greatest stored number under that prefix. NextSequenceNumber turns the rows of that search into
 * the next sequence, and FormatDocumentNumber joins the prefix and the padded sequence in upper
 * case. Because of that upper case, a search finds earlier numbers only when its prefix is
 * upper-cased too.
 */
#include "DocumentNumbering.h"

#include "platform/notify/BidiText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString TokenText(const QString &token)
{
    return Isolated(token);
}

// Being [[noreturn]] lets FunctionArguments and choice call it where a value would otherwise have
// to be returned; the message names the bad token and the four function forms.
[[noreturn]] void FailBadToken(const QString &token)
{
    throw NumberingError(u"بخش "_qs + TokenText(token) + u" در key_str درست نوشته نشده است؛ "_qs + u"آن را به شکل "_qs
                         + Isolated(u"substr(source,from,count)"_qs) + u"، "_qs + Isolated(u"right(source,n)"_qs)
                         + u"، "_qs + Isolated(u"left(source,n)"_qs) + u" يا "_qs
                         + Isolated(u"if(name=value,then,else)"_qs) + u" بنويسيد."_qs);
}

bool IsKeyword(const QString &token, QStringView keyword)
{
    return token.compare(keyword, Qt::CaseInsensitive) == 0;
}

bool StartsWithKeyword(const QString &token, QStringView keyword)
{
    return token.startsWith(keyword, Qt::CaseInsensitive);
}

// The text inside keyword(...), split into `count` arguments at the first
// count - 1 commas; the last one runs to the character before the end of the
// token, whatever that character is.
QStringList FunctionArguments(const QString &token, qsizetype keywordLength, int count)
{
    // Example: "substr(x,1,3)" has the keyword's 6 characters and then "(", so inside is "x,1,3":
    // the parenthesis and the final character are dropped. A token shorter than the keyword plus
    // two characters has no room for both.
    if (token.size() < keywordLength + 2 || token[keywordLength] != u'(')
        FailBadToken(token);
    QString inside = token.mid(keywordLength + 1, token.size() - keywordLength - 2);
    QStringList arguments;
    for (int i = 1; i < count; ++i) {
        const qsizetype comma = inside.indexOf(u',');
        if (comma < 0)
            FailBadToken(token);
        arguments.append(inside.left(comma));
        inside.remove(0, comma + 1);
    }
    arguments.append(inside);
    return arguments;
}

int WholeNumber(const QString &token, const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw NumberingError(u"در بخش "_qs + TokenText(token) + u" از key_str، "_qs + Isolated(text)
                             + u" عدد صحيح نيست."_qs);
    return value;
}

QString FieldText(const QVariantMap &record, const QString &name)
{
    std::optional<QString> text = RecordFieldText(record, name);
    if (!text)
        throw NumberingError(u"فيلد "_qs + Isolated(name) + u" که در key_str آمده است در رکورد وجود ندارد."_qs);
    return *text;
}

// Holds references to the arguments and the record, so it must not outlive them; EvaluateRecipe
// builds it and walks it within one expression.
class RecipeWalk
{
public:
    RecipeWalk(const RecipeArguments &arguments, const QVariantMap &record)
        : m_arguments(arguments)
        , m_record(record)
    {
    }

    RecipeResult walk(const QString &recipe)
    {
        RecipeResult result;
        // split keeps empty parts, so "a;;b" or a trailing ";" reaches add as an empty token and
        // throws.
        for (const QString &token : recipe.split(u';'))
            add(token, result);
        return result;
    }

private:
    QString year() const { return m_arguments.today.left(4); }

    // A source of substr, right and left: an argument, or a field untrimmed.
    QString source(const QString &name) const
    {
        if (IsKeyword(name, u"acc_period"))
            return m_arguments.accountingPeriod;
        if (IsKeyword(name, u"year"))
            return year();
        if (IsKeyword(name, u"site_code"))
            return m_arguments.siteCode;
        return FieldText(m_record, name);
    }

    void add(const QString &token, RecipeResult &result) const
    {
        if (token.isEmpty())
            throw NumberingError(u"key_str بخشي خالي دارد: دو "_qs + Isolated(u";"_qs) + u" پشت سر هم، يا "_qs
                                 + Isolated(u";"_qs) + u" در ابتدا يا انتهاي آن."_qs);
        // The order fixes each token's meaning: a quoted token comes first, then exact keywords,
        // then prefixes, so any token beginning with seq, substr, right or left is read as that
        // function and never as a field name. Example: "'AB'" adds AB.
        if (token.startsWith(u'\''))
            result.prefix += token.mid(1, token.size() - 2);
        else if (IsKeyword(token, u"acc_period"))
            result.prefix += m_arguments.accountingPeriod;
        else if (IsKeyword(token, u"year"))
            result.prefix += year();
        else if (IsKeyword(token, u"site_code"))
            result.prefix += m_arguments.siteCode;
        else if (StartsWithKeyword(token, u"seq"))
            result.width = width(token);
        else if (StartsWithKeyword(token, u"substr"))
            result.prefix += substr(token);
        else if (StartsWithKeyword(token, u"right"))
            result.prefix += right(token);
        else if (StartsWithKeyword(token, u"left"))
            result.prefix += left(token);
        else if (StartsWithKeyword(token, u"if("))
            result.prefix += choice(token);
        else
            result.prefix += FieldText(m_record, token).trimmed();
    }

    static int width(const QString &token)
    {
        // Only the two characters after seq are read: "seq6" and "seq06" both give 6, "seq123"
        // reads "12" and ignores the rest, and "seq" alone leaves no digits and throws.
        const QString digits = token.mid(3, 2).trimmed();
        static const QRegularExpression wholeDigits(u"^[0-9]+$"_qs);
        if (!wholeDigits.match(digits).hasMatch())
            throw NumberingError(u"در بخش "_qs + TokenText(token) + u" از key_str، بعد از "_qs + Isolated(u"seq"_qs)
                                 + u" طول شماره با رقم نوشته نشده است."_qs);
        return digits.toInt();
    }

    QString substr(const QString &token) const
    {
        const QStringList arguments = FunctionArguments(token, 6, 3);
        const QString text = source(arguments[0]);
        const int from = WholeNumber(token, arguments[1]);
        const int count = WholeNumber(token, arguments[2]);
        if (count <= 0)
            return {};
        // from is raised to at least 1, so 0 or a negative value starts at the first character.
        // Example: today "14030512" gives year "1403", and substr(year,3,2) yields "03".
        return text.mid(std::max(from, 1) - 1, count);
    }

    QString right(const QString &token) const
    {
        const QStringList arguments = FunctionArguments(token, 5, 2);
        const QString text = source(arguments[0]);
        const int n = WholeNumber(token, arguments[1]);
        return n <= 0 ? QString() : text.right(n);
    }

    QString left(const QString &token) const
    {
        const QStringList arguments = FunctionArguments(token, 4, 2);
        const QString text = source(arguments[0]);
        const int n = WholeNumber(token, arguments[1]);
        return n <= 0 ? QString() : text.left(n);
    }

    QString choice(const QString &token) const
    {
        // A keyword length of 2 makes "if(" the required start; the condition splits at its first
        // "=", so the value may itself contain "=".
        const QStringList arguments = FunctionArguments(token, 2, 3);
        const qsizetype equals = arguments[0].indexOf(u'=');
        if (equals < 0)
            FailBadToken(token);
        const QString name = arguments[0].left(equals);
        const QString value = arguments[0].mid(equals + 1);
        // Here only the exact lower-case name site_code means the argument, unlike the case-free
        // keywords of add; names and values are compared untrimmed and with case.
        const QString actual = name == u"site_code" ? m_arguments.siteCode : FieldText(m_record, name);
        return actual == value ? arguments[1] : arguments[2];
    }

    const RecipeArguments &m_arguments;
    const QVariantMap &m_record;
};

QString Quoted(const QString &identifier)
{
    return u'"' + identifier + u'"';
}

} // namespace

QString MissingRuleMessage(const QString &documentKind)
{
    return u"براي "_qs + documentKind + u" در جدول tran_setup رکوردي وجود ندارد"_qs;
}

void CheckNumberingRule(const QString &documentKind, const NumberingRule &rule)
{
    // Each pair binds a reference to a field of the rule together with its column name; the first
    // empty one in this order throws, so a rule with all three empty reports key_str.
    const std::pair<const QString &, QString> columns[] = {
        {rule.keyStr, u"key_str"_qs},
        {rule.tranField, u"tran_field"_qs},
        {rule.tranTable, u"tran_table"_qs},
    };
    for (const auto &[value, column] : columns) {
        if (value.isEmpty())
            throw NumberingError(u"براي "_qs + documentKind + u" در جدول tran_setup فيلد "_qs + column
                                 + u" پر نشده است"_qs);
    }
}

RecipeResult EvaluateRecipe(const QString &recipe, const RecipeArguments &arguments, const QVariantMap &record)
{
    return RecipeWalk(arguments, record).walk(recipe);
}

std::optional<QString> RecordFieldText(const QVariantMap &record, const QString &name)
{
    // The exact name is tried first; otherwise the first key, in the map's sorted order, that
    // matches without case is used.
    auto found = record.constFind(name);
    if (found == record.cend()) {
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                found = it;
                break;
            }
        }
    }
    if (found == record.cend())
        return std::nullopt;
    const QVariant &value = found.value();
    if (value.isNull())
        return QString(u""_qs);
    // The 'f' format at shortest precision writes reals with no exponent and no trailing zeros:
    // 12.0 gives "12" and 12.5 gives "12.5".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return value.toString();
}

bool IsPlainIdentifier(const QString &name)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_]*$"_qs);
    return plain.match(name).hasMatch();
}

bool HasTextAffinity(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    // INT is tested first, so "BIGINT" is not text while "NVARCHAR(20)" is.
    if (type.contains(u"INT"))
        return false;
    return type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT");
}

QStringList GreatestNumberStatement(const QString &table, const QString &field)
{
    const QString t = Quoted(table);
    const QString f = Quoted(field);
    const QString length = u"length("_qs + f + u')';
    // The recursive part walks the column's distinct lengths upward, starting at the shortest one
    // no shorter than :low, until no greater length is left. Within one length, digit strings
    // order the same as text and as numbers, so each row's max is also the numeric greatest of
    // that length.
    return {
        u"with recursive lengths(len) as ("_qs,
        u"  select min("_qs + length + u") from "_qs + t + u" where "_qs + length + u" >= length(:low)"_qs,
        u"  union all"_qs,
        u"  select (select min("_qs + length + u") from "_qs + t + u" where "_qs + length + u" > len)"_qs,
        u"  from lengths where len is not null)"_qs,
        u"select (select max("_qs + f + u") from "_qs + t + u" where "_qs + length + u" = len and "_qs + f
            + u" >= :low and "_qs + f + u" < :high) as max_id"_qs,
        u"from lengths where len is not null"_qs,
    };
}

QString GreatestNumberLow(const QString &prefix)
{
    return prefix + u'0';
}

QString GreatestNumberHigh(const QString &prefix)
{
    // ':' is the character right after '9', so for prefix "A14" the range from "A140" up to "A14:"
    // holds exactly the values that continue the prefix with a digit.
    return prefix + u':';
}

qint64 NextSequenceNumber(const QStringList &greatest, qsizetype prefixLength, const QString &table,
                          const QString &field)
{
    constexpr qsizetype MaxDigits = 18;
    QString best; // the greatest number so far, without leading zeros
    bool found = false;
    for (const QString &stored : greatest) {
        if (stored.isNull())
            continue;
        const QStringView rest = QStringView(stored).mid(prefixLength);
        const bool digits =
            !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits)
            throw NumberingError(u"شماره "_qs + Isolated(stored) + u" در ستون "_qs + Isolated(field) + u" جدول "_qs
                                 + Isolated(table) + u" پس از پيش شماره عدد صحيح ندارد و شماره بعدي ساخته نمي شود."_qs);
        qsizetype zeros = 0;
        // Leading zeros are dropped but the last digit is kept, so "0007" compares as "7" and
        // "000" as "0".
        while (zeros < rest.size() - 1 && rest[zeros] == u'0')
            ++zeros;
        const QStringView number = rest.mid(zeros);
        // Comparing by length and then as text orders the digit strings as numbers without
        // converting them, so a long value cannot overflow. Example: prefix length 3 with
        // "A1400099" and "A14120" gives "99" and "120", best "120", and the result 121.
        if (!found || number.size() > best.size() || (number.size() == best.size() && number > QStringView(best)))
            best = number.toString();
        found = true;
    }
    if (!found)
        return 1;
    // Eighteen nines would become 19 digits; any other best of 18 digits or fewer, plus 1, stays
    // within qint64.
    if (best.size() > MaxDigits || (best.size() == MaxDigits && best.count(u'9') == MaxDigits))
        throw NumberingError(u"شماره "_qs + Isolated(best) + u" در ستون "_qs + Isolated(field) + u" جدول "_qs
                             + Isolated(table) + u" بزرگتر از آن است که شماره بعدي ساخته شود."_qs);
    return best.toLongLong() + 1;
}

QString FormatDocumentNumber(const QString &prefix, qint64 sequence, int width)
{
    // rightJustified does not truncate: prefix "a14", sequence 7 and width 4 give "A140007".
    return (prefix + QString::number(sequence).rightJustified(width, u'0')).toUpper();
}

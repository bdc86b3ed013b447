/*
 * Turns the lookup window's criteria and search box into a GridFilter, a SQL condition with its
 * values in bindings, and into the text the filter bar shows. Contains, StartsWith and the search
 * go through the functions that RegisterLookupFunctions provides, and they compare the field cast
 * to text.
 */
#include "LookupCriteria.h"

#include "LookupList.h"
#include "LookupText.h"

QList<LookupOperator> LookupOperators()
{
    return {LookupOperator::Equal,    LookupOperator::NotEqual,    LookupOperator::Less,
            LookupOperator::Greater,  LookupOperator::LessOrEqual, LookupOperator::GreaterOrEqual,
            LookupOperator::Contains, LookupOperator::StartsWith,  LookupOperator::IsEmpty};
}

QString LookupOperatorText(LookupOperator op)
{
    switch (op) {
    case LookupOperator::Equal:
        return u"="_qs;
    case LookupOperator::NotEqual:
        return u"<>"_qs;
    case LookupOperator::Less:
        return u"<"_qs;
    case LookupOperator::Greater:
        return u">"_qs;
    case LookupOperator::LessOrEqual:
        return u"<="_qs;
    case LookupOperator::GreaterOrEqual:
        return u">="_qs;
    case LookupOperator::Contains:
        return u"شامل"_qs;
    case LookupOperator::StartsWith:
        return u"شروع با"_qs;
    case LookupOperator::IsEmpty:
        return u"خالي"_qs;
    }
    return {};
}

QString LookupJoinText(LookupJoin join)
{
    return join == LookupJoin::And ? u"و"_qs : u"يا"_qs;
}

namespace {

// The text tests take text: a code column's numbers are read as the user
// reads them (the server has no text test of a number).
QString asText(const QString &field)
{
    return u"cast("_qs + field + u" as text)"_qs;
}

QString conditionSql(const LookupCondition &condition, const QString &parameter)
{
    const QString field = LookupList::columnField(condition.field);
    switch (condition.op) {
    case LookupOperator::Equal:
        return field + u" = "_qs + parameter;
    case LookupOperator::NotEqual:
        // A plain <> is null for a null field, so the or keeps empty fields among the rows that
        // differ.
        return u"("_qs + field + u" <> "_qs + parameter + u" or "_qs + field + u" is null)"_qs;
    case LookupOperator::Less:
        return field + u" < "_qs + parameter;
    case LookupOperator::Greater:
        return field + u" > "_qs + parameter;
    case LookupOperator::LessOrEqual:
        return field + u" <= "_qs + parameter;
    case LookupOperator::GreaterOrEqual:
        return field + u" >= "_qs + parameter;
    case LookupOperator::Contains:
        return u"lookup_contains("_qs + asText(field) + u", "_qs + parameter + u") = 1"_qs;
    case LookupOperator::StartsWith:
        return u"lookup_starts("_qs + asText(field) + u", "_qs + parameter + u") = 1"_qs;
    case LookupOperator::IsEmpty:
        // Takes no parameter, since it tests only for null or empty text.
        return u"("_qs + field + u" is null or cast("_qs + field + u" as text) = '')"_qs;
    }
    return {};
}

} // namespace

GridFilter LookupCriteriaFilter(const LookupCriteria &criteria)
{
    GridFilter filter;
    QStringList parts;
    for (int i = 0; i < criteria.conditions.size(); ++i) {
        const LookupCondition &condition = criteria.conditions[i];
        // Parameters are numbered from 1 by condition, so the second condition binds
        // :lookup_value_2.
        const QString parameter = u":lookup_value_"_qs + QString::number(i + 1);
        // Each part is parenthesized, so the or inside NotEqual stays apart from an and between
        // conditions.
        parts.append(u'(' + conditionSql(condition, parameter) + u')');
        // IsEmpty's SQL has no parameter, so nothing is bound for it.
        if (condition.op != LookupOperator::IsEmpty)
            filter.bindings.insert(parameter, condition.value);
    }
    // With no conditions the filter's condition is an empty string and it has no bindings.
    filter.condition = parts.join(criteria.join == LookupJoin::And ? u" and "_qs : u" or "_qs);
    return filter;
}

QString LookupCriteriaText(const LookupCriteria &criteria, const QStringList &captions)
{
    QStringList parts;
    for (const LookupCondition &condition : criteria.conditions) {
        // A field past the captions shows with an empty caption.
        const QString caption = condition.field < captions.size() ? captions[condition.field] : QString();
        QString text = caption + u' ' + LookupOperatorText(condition.op);
        if (condition.op != LookupOperator::IsEmpty)
            text += u' ' + condition.value;
        parts.append(u"«"_qs + text + u"»"_qs);
    }
    return parts.join(u' ' + LookupJoinText(criteria.join) + u' ');
}

GridFilter LookupSearchFilter(int field, const QString &text)
{
    return {u"lookup_like("_qs + asText(LookupList::columnField(field)) + u", :lookup_search) = 1"_qs,
            {{u":lookup_search"_qs, QVariant(u'%' + text + u'%')}}};
}

QString LookupSearchText(const QString &caption, const QString &text)
{
    // Only the shown text goes through NormalizeKaf; the bound value does not.
    return caption + u" مانند "_qs + u'%' + NormalizeKaf(text) + u'%';
}

#pragma once

#include "data/grid/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

// The conditions of the lookup window's advanced search: each compares one
// column of the list with a value the user typed; all of them must hold
// (and) or any one of them (or). Values are always bound, never written into
// the statement; the columns are the list's own fields (f1, f2, ...).
enum class LookupOperator {
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Contains,
    StartsWith,
    IsEmpty,
};

enum class LookupJoin { And, Or };

struct LookupCondition
{
    int field = 0; // select-list position, from 0
    LookupOperator op = LookupOperator::Equal;
    QString value; // not used by IsEmpty
};

struct LookupCriteria
{
    LookupJoin join = LookupJoin::And;
    QList<LookupCondition> conditions;
    bool isEmpty() const { return conditions.isEmpty(); }
};

// Every operator, in the order the criteria editor offers them.
QList<LookupOperator> LookupOperators();
// How an operator reads in the editor and in the condition text.
QString LookupOperatorText(LookupOperator op);
QString LookupJoinText(LookupJoin join);

// The grid filter of the criteria; an empty filter for no condition. Text
// comparisons go through the connection's lookup functions (see
// RegisterLookupFunctions).
GridFilter LookupCriteriaFilter(const LookupCriteria &criteria);
// The conditions as the filter bar shows them, with the columns' captions:
// «bank_code >= 2» و «bank_name شامل ملت».
QString LookupCriteriaText(const LookupCriteria &criteria, const QStringList &captions);

// The search box's filter: the field is like "%" + text + "%", as typed.
GridFilter LookupSearchFilter(int field, const QString &text);
// Its condition text: the caption, "مانند" and "%" + NormalizeKaf(text) + "%".
QString LookupSearchText(const QString &caption, const QString &text);

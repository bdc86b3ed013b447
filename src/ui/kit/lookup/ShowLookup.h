#pragma once

#include "data/lookup/LookupResult.h"

#include <QString>
#include <QVariant>

// Lets the user pick a value from the list of the popup row of `fieldName`
// and `formName` (the registers pass "bank_code" and "*"):
//
//   QVariant code = currentCode;
//   ShowLookup(u"bank_code"_qs, u"*"_qs, code, QVariant());
//   if (IsLookupEmpty(code))        // "جديد": the user wants to add a bank
//       ...
//   else if (!IsLookupNull(code))   // a chosen bank_code
//       ...                         // (null: "خروج" or Esc)
//
// `result` receives the chosen row's value of the row's default_column after
// "انتخاب", Enter or a double-click (null when the list is empty or the value
// is null); LookupNull() after "خروج" or Esc; an empty QVariant, which is not
// null, after "جديد". It keeps its value when no row defines the lookup (a
// plain message says so) or the list cannot be loaded (a parameter count
// that does not match the query shows its message and no window).
//
// `parameterValues`: a QVariantList gives the query's parameters in order;
// any other value goes to the first parameter.
//
// A query the engine refuses, a column width with a point and a
// default_search_column of 0 throw, and `result` keeps its value.
void ShowLookup(const QString &fieldName, const QString &formName, QVariant &result, const QVariant &parameterValues);

#pragma once

#include "platform/notify/UserError.h"

#include <QList>
#include <QString>

#include <optional>

// A lookup list that cannot be shown as its popup row defines it: a parameter
// count that does not match, a column width that is not whole, a search
// column of 0. The message is Persian.
class LookupError : public UserError
{
public:
    using UserError::UserError;
};

// Every Arabic kaf (U+0643) of `text` as the Persian keheh (U+06A9); a text
// that is empty or only spaces comes back as it is.
QString NormalizeKaf(const QString &text);

// True when `text` is not empty, holds only "0123456789." and at most one point.
bool IsNumberText(const QString &text);

// The widths of a popup row's column_widths text ("90,300", in select-list
// order) when the text fits a list of `columnCount` fields: every entry passes
// IsNumberText and there is one entry a field. None otherwise (the widths are
// then left as they are). An entry with a point passes IsNumberText but is no
// whole number of pixels: LookupError.
std::optional<QList<int>> LookupColumnWidths(const QString &text, int columnCount);

// The caption a lookup list shows for a column of the query: the Persian
// name the program gives the fields of its own tables (bank_code is «کد
// بانک»), whatever query a popup row holds, so that the stored definitions
// stay as other programs and update scripts read them; a column the program
// does not know keeps the name the query gives it.
QString LookupFieldCaption(const QString &fieldName);

// Whether a field holds names or descriptions, where the user types Persian:
// its name contains "descr", "شرح", "نام", "remark" or "name".
bool IsNameLikeField(const QString &fieldName);

// The 0-based field (in select-list order) the search box filters when the
// window opens, from the popup row's 1-based default_search_column: that
// field, or the last one when the number is larger than the list is wide.
// A number below 1 names no column: LookupError.
int LookupSearchField(int fieldCount, int defaultSearchColumn);

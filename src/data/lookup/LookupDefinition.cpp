/*
 * Reads one row of the popup table for a field and a form, with both names bound as parameters,
 * and maps its columns by position onto a LookupDefinition.
 */
#include "LookupDefinition.h"

#include "platform/db/SqlQuery.h"

std::optional<LookupDefinition> ReadLookupDefinition(SqlDatabase &database, const QString &fieldName,
                                                     const QString &formName)
{
    SqlQuery query(database);
    query.prepare(u"select field_name, form_name, popup_sql, default_column, default_search_column, "
                  "window_width, window_height, auto_width, column_widths, form_caption, form_link "
                  "from popup where field_name = :field_name and form_name = :form_name limit 1"_qs);
    query.bindValue(u":field_name"_qs, fieldName);
    query.bindValue(u":form_name"_qs, formName);
    // No matching row gives no definition.
    if (!query.next())
        return std::nullopt;
    LookupDefinition row;
    row.fieldName = query.value(0).toString();
    row.formName = query.value(1).toString();
    row.popupSql = query.value(2).toString();
    row.defaultColumn = query.value(3).toInt();
    row.defaultSearchColumn = query.value(4).toInt();
    row.windowWidth = query.value(5).toInt();
    row.windowHeight = query.value(6).toInt();
    // Only a stored 1 turns auto width on; any other value leaves it off.
    row.autoWidth = query.value(7).toInt() == 1;
    row.columnWidths = query.value(8).toString();
    row.formCaption = query.value(9).toString();
    row.formLink = query.value(10).toString();
    return row;
}

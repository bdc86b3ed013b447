#pragma once

#include <QString>

#include <optional>

class SqlDatabase;

// One row of the popup table: how the lookup of one field looks and what it
// lists.
struct LookupDefinition
{
    QString fieldName;
    QString formName;
    QString popupSql;
    int defaultColumn = 1;
    int defaultSearchColumn = 1;
    int windowWidth = 0;
    int windowHeight = 0;
    bool autoWidth = false;
    QString columnWidths;
    QString formCaption;
    QString formLink;
};

// The first popup row of `fieldName` and `formName` (both bound) in
// `database`; none when there is no such row.
std::optional<LookupDefinition> ReadLookupDefinition(SqlDatabase &database, const QString &fieldName,
                                                     const QString &formName);

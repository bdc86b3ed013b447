#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <Qt>

// What a column shows and how: text as it is, money grouped by threes with
// "," in Latin digits, an eight-digit yyyymmdd date as yyyy/mm/dd, a 0/1 flag
// as a check box, a blob as nothing.
enum class GridColumnKind { Text, Money, Date, Flag, Blob };

// One column of a grid, as a register declares it:
//
//   GridColumn::text(u"bank_name"_qs, u"نام بانک"_qs, 220)
//   GridColumn::money(u"amount"_qs, u"مبلغ"_qs, 120)          // summed in the footer
//   GridColumn::date(u"chq_date"_qs, u"تاريخ چک"_qs)
//   GridColumn::flag(u"active"_qs, u"فعال"_qs)
//
// `field` is the name of the column in the result (what the export writes in
// its header); `expression` is what the statement selects for it, the field
// itself when empty (u"b.bank_name"_qs for a column of a joined table). Both
// come from the program, never from what a user typed.
struct GridColumn
{
    QString field;
    QString caption;
    int width = 100;
    GridColumnKind kind = GridColumnKind::Text;
    // Zero: money and numbers to the right, dates and flags centred, text to
    // the right (the start of a Persian line).
    Qt::Alignment alignment = {};
    // A money column whose sum the footer shows.
    bool summed = false;
    QString expression;
    // Text shown left to right inside the right-to-left grid (an account
    // number with dashes, a file's path), as stored in the export.
    bool leftToRight = false;

    QString selectExpression() const { return expression.isEmpty() ? field : expression; }
    Qt::Alignment effectiveAlignment() const;

    static GridColumn text(const QString &field, const QString &caption, int width = 100);
    static GridColumn money(const QString &field, const QString &caption, int width = 120, bool summed = true);
    static GridColumn date(const QString &field, const QString &caption, int width = 90);
    static GridColumn flag(const QString &field, const QString &caption, int width = 50);
    static GridColumn blob(const QString &field, const QString &caption, int width = 60);
    GridColumn &from(const QString &selectExpression)
    {
        expression = selectExpression;
        return *this;
    }
    GridColumn &aligned(Qt::Alignment side)
    {
        alignment = side;
        return *this;
    }
    GridColumn &heldLeftToRight()
    {
        leftToRight = true;
        return *this;
    }
};

// A grid's statement, declared once by its window:
//
//   GridSource bank;
//   bank.from = u"bank"_qs;
//   bank.keyField = u"bank_code"_qs;
//   bank.columns = {GridColumn::text(u"bank_code"_qs, u"کد"_qs, 60), ...};
//
// Rows are read by key, never by position: the key must be unique and never
// null, and is selected whether or not a column shows it.
struct GridSource
{
    // The table, or tables with their joins ("cheque_book c inner join bank b
    // on b.bank_code = c.bank_id").
    QString from;
    QString keyField;
    // What the statement selects for the key; the key field itself when empty.
    QString keyExpression;
    // The order of the rows before the user sorts by a column.
    Qt::SortOrder keyOrder = Qt::AscendingOrder;
    QList<GridColumn> columns;
    // A condition every row of this grid meets, with its bound values (names
    // beginning with ':'); empty for none.
    QString condition;
    QVariantMap bindings;

    QString keySelectExpression() const { return keyExpression.isEmpty() ? keyField : keyExpression; }
};

// A condition added at run time (the lookup window's search, a filter bar),
// with its values bound by name.
struct GridFilter
{
    QString condition;
    QVariantMap bindings;
    bool isEmpty() const { return condition.trimmed().isEmpty(); }
};

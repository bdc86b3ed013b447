#pragma once

#include <QString>
#include <QStringList>

class ChequeDef;
struct ChequePrintInput;

// The one row of texts the print template shows, one column per printed text.
struct ChequePrintRow
{
    QString chq_date;   // the cheque date as the designer shows it, yyyy/mm/dd; empty when undated
    QString amount;     // the amount grouped by threes, then mablag2_end
    QString vajh_str;   // the payee, then vajh_end
    QString amt_str;    // the amount in words, broken into lines at AmtStr's width
    QString date_str;   // the date in words
    QString ghalam_str; // the no-erasure sentence
    QString perfraj;    // the amount grouped by threes, then perfraj_end

    // The column names, in the order of values().
    static const QStringList &Columns();
    QStringList values() const;

    // The texts of one cheque from its layout row and the designer's inputs.
    // Throws InvalidNumberError when the Toman words cannot be made.
    static ChequePrintRow Build(const ChequeDef &layout, const ChequePrintInput &input);

    friend bool operator==(const ChequePrintRow &, const ChequePrintRow &) = default;
};

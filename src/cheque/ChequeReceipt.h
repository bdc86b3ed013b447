#pragma once

#include "ChequeComposer.h"
#include "SayadCard.h"

#include "platform/report/ReportDataSet.h"
#include "texts/Rials.h"

#include <QString>

#include <optional>

class ReportEngine;
class SqlDatabase;

// The receipt of an issued cheque (cheque_resid.fr3): a payment
// authorisation with the cheque's bank, number, date, amount and payee, and
// the part in which the payee signs for it. The template prints the texts of
// one data row; this unit reads the cheque and makes those texts, without
// any window (the preview is ShowChequeReceipt, ReceiptPreview.h).

// One cheque_book row as the receipt reads it, with its bank's name.
struct ChequeReceiptRow
{
    QString id;
    Rials amount = 0;
    QString descr; // the payee, vajh ("حامل" for a bearer cheque, as the register stores it)
    QString chq_no;
    QString chq_date; // yyyymmdd; empty for an undated cheque
    QString bank_name;
};

// The cheque_book row `id` joined with its bank; nullopt when there is no
// such row (or its bank is gone). A stored amount that is not whole Rials
// of at most fifteen digits, of either sign, throws StoredAmountError.
std::optional<ChequeReceiptRow> ReadChequeReceiptRow(SqlDatabase &database, const QString &id);

// The cheque date as the receipt prints it: its characters 1-4, "/", 5-6,
// "/", 7-8, whatever they are; an undated cheque gives the two slashes alone.
QString ReceiptChequeDate(const QString &chqDate);

// The receipt's data: the columns of the row (id, amount, descr, chq_no,
// chq_date, bank_name) and the texts made of them: chq_date_text
// (ReceiptChequeDate), amount_text (the amount without its sign, grouped by
// threes) and amount_line (the amount-in-words line, of the amount without
// its sign). No row gives the columns alone: the page prints without its band.
// A cheque with a Sayad identifier (`card`) adds the columns of its
// registration card (SayadCardColumns).
// Throws InvalidNumberError for an amount of 10^15 or more, which has no words.
ReportDataSet ChequeReceiptDataSet(const std::optional<ChequeReceiptRow> &row,
                                   const std::optional<SayadCard> &card = std::nullopt);

// cheque_resid.fr3 in `reportsFolder` (ReportTemplatePath).
QString ChequeReceiptTemplatePath(const QString &reportsFolder);

// Loads the template of `reportsFolder` into `engine`, gives it the data of
// `row` and today's date as the report value cur_date (yyyy/mm/dd), and
// prepares its page, dropping any prepared before. Nothing fills the organisation's name or the
// picture. A cheque with a Sayad identifier (`card`) has its registration card
// as a section under the receipt (AddSayadCardSection). A missing template, or
// one without Page1 or MasterData1, throws ReportError before anything is
// prepared.
void PrepareChequeReceipt(ReportEngine &engine, const QString &reportsFolder,
                          const std::optional<ChequeReceiptRow> &row,
                          const std::optional<SayadCard> &card = std::nullopt);
// The same for the cheque_book row `id` of `database`, with its card; a row
// that is not there gives the page without its band.
void PrepareChequeReceipt(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder, const QString &id);

// Prints the receipt of the cheque `id` without a preview, to a PDF file
// (written whole or not at all) or a printer. A cheque that is not there
// (kChequeReceiptMissing) and a printer that is not there throw ChequeError;
// the failures above stop it the same way, before anything is written.
void PrintChequeReceipt(SqlDatabase &database, const QString &reportsFolder, const QString &id,
                        const ChequeOutput &output);

// The message of a cheque id with no row.
QString ChequeReceiptMissingMessage(const QString &id);

#pragma once

#include "ChequeComposer.h"
#include "SayadCardPayload.h"

#include "platform/report/ReportDataSet.h"
#include "texts/IdentityNumbers.h"
#include "texts/Rials.h"

#include <QString>
#include <QStringList>

#include <optional>

class ReportEngine;
class SqlDatabase;

// The registration card of a Sayad cheque (sayad_card.fr3): exactly what the
// clerk types into the bank's app to register the cheque in the Sayad system
// (the identifier in groups of four, the date, the amount in digits and in
// words, the payee's name, ID and ID type, the reason for payment), a QR code
// of the same values (SayadCardPayload.h) for a phone to read, and a line to
// tick once it is registered. The receipt of a Sayad cheque carries the same
// card as a section of its page. No window here: the preview is ShowSayadCard
// (SayadCardPreview.h).

// One cheque_book row as the card reads it, with its bank's name.
struct SayadCard
{
    QString id;
    QString chq_no;
    QString bank_name;
    QString sayad_id; // empty for a cheque without a Sayad identifier
    QString chq_date; // yyyymmdd; empty for an undated cheque
    Rials amount = 0;
    QString payee; // vajh
    QString payee_id;
    // The stored type, or the one the ID's length tells when none is stored.
    std::optional<PayeeIdType> payee_id_type;
    QString reason_code;
    QString reason_label; // SayadReasonLabel: "CODE text"
};

// The cheque_book row `id` with its bank; nullopt when there is no such row
// (or its bank is gone). An amount that is not whole Rials of at most fifteen
// digits, of either sign, throws StoredAmountError.
std::optional<SayadCard> ReadSayadCard(SqlDatabase &database, const QString &id);

// What the card's QR code holds: the amount without its sign, the stored code
// of the ID's type.
SayadCardPayload SayadCardPayloadOf(const SayadCard &card);

// The identifier in groups of four digits, "1234 5678 9012 3456".
QString SayadIdGroups(const QString &sayadId);

// The card's columns, all made for printing: card_sayad_id (in groups),
// card_date (yyyy/mm/dd, or the words for an undated cheque), card_amount
// (grouped by threes, without its sign), card_amount_line (the receipt's
// amount-in-words line), card_payee, card_payee_id, card_payee_id_type (its
// name; empty when unknown), card_reason (SayadReasonLabel), card_cheque (the
// cheque's number and bank). They are columns of the card's data set and of
// the receipt's when it carries the card.
QStringList SayadCardColumns();
// The texts of those columns for `card`; an amount of 10^15 or more, which
// has no words, throws InvalidNumberError.
QStringList SayadCardTexts(const SayadCard &card);

// sayad_card.fr3 in `reportsFolder` (ReportTemplatePath).
QString SayadCardTemplatePath(const QString &reportsFolder);

// Loads the card's template into `engine`, gives it the card's texts and QR
// code and prepares its page. A missing template, or one without Page1,
// CardData or CardQr, throws ReportError before anything is prepared.
void PrepareSayadCard(ReportEngine &engine, const QString &reportsFolder, const SayadCard &card);
// The same for the cheque_book row `id`. A cheque that is not there and one
// without a Sayad identifier throw ChequeError.
void PrepareSayadCard(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder, const QString &id);

// Adds the card's band, with its QR code, under the bands of the page `page`
// of the template loaded in `engine`; the engine's data set must hold the
// card's columns. Failures as PrepareSayadCard's.
void AddSayadCardSection(ReportEngine &engine, const QString &page, const QString &reportsFolder,
                         const SayadCard &card);

// Prints the card of the cheque `id` without a preview, to a PDF file
// (written whole or not at all) or a printer. Failures as PrepareSayadCard's
// and a printer that is not there (ChequeError), before anything is written.
void PrintSayadCard(SqlDatabase &database, const QString &reportsFolder, const QString &id, const ChequeOutput &output);

// The message of a cheque that has no Sayad identifier.
QString SayadCardWithoutSayadIdMessage(const QString &id);

/*
 * Builds the Sayad registration card of a cheque_book row. ReadSayadCard loads the row with its
 * bank name. SayadCardTexts and SayadCardColumns turn it into one data row, and SayadCardPayloadOf
 * turns it into the QR code's payload. loadCard loads the template and places the QR image in it.
 * From there the card either becomes a page of its own (PrepareSayadCard, PrintSayadCard) or has
 * its band copied onto another report's page (AddSayadCardSection). requireSayadCard rejects a
 * missing row or one without a Sayad identifier before any template is loaded.
 */
#include "SayadCard.h"

#include "ChequeError.h"

#include "accounts/SayadReasons.h"
#include "data/ProgramFolder.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/BidiText.h"
#include "platform/report/QrCodeImage.h"
#include "platform/report/ReportEngine.h"
#include "texts/AmountDigits.h"
#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"

namespace {

// The page, band and picture box that the card's template must hold.
const QString kCardPage = u"Page1"_qs;
const QString kCardBand = u"CardData"_qs;
const QString kCardQr = u"CardQr"_qs;

} // namespace

std::optional<SayadCard> ReadSayadCard(SqlDatabase &database, const QString &id)
{
    SqlQuery query(database);
    // The inner join means a cheque whose bank row is gone returns no row at all.
    query.prepare(u"select cheque_book.id, cheque_book.chq_no, bank.bank_name, cheque_book.sayad_id, "
                  u"cheque_book.chq_date, cheque_book.amount, cheque_book.vajh, cheque_book.payee_id, "
                  u"cheque_book.payee_id_type, cheque_book.reason_code from cheque_book "
                  u"inner join bank on bank.bank_code = cheque_book.bank_id where cheque_book.id = :id"_qs);
    query.bindValue(u":id"_qs, id);
    if (!query.next())
        return std::nullopt;
    SayadCard card;
    card.id = query.value(0).toString();
    card.chq_no = query.value(1).toString();
    card.bank_name = query.value(2).toString();
    // Trimmed, so an identifier made only of blanks counts as empty in requireSayadCard.
    card.sayad_id = query.value(3).toString().trimmed();
    card.chq_date = query.value(4).toString();
    // The row's id is passed along with the stored amount.
    card.amount = StoredSignedRials(query.value(5), card.id);
    card.payee = query.value(6).toString();
    card.payee_id = query.value(7).toString().trimmed();
    card.payee_id_type = PayeeIdTypeFromCode(query.value(8).toString());
    // With no recognisable stored type code, the type is taken from the payee ID itself.
    if (!card.payee_id_type)
        card.payee_id_type = RecognisedPayeeIdType(card.payee_id);
    card.reason_code = query.value(9).toString();
    // Closed before SayadReasonLabel queries the same database.
    query.close();
    card.reason_label = SayadReasonLabel(database, card.reason_code);
    return card;
}

SayadCardPayload SayadCardPayloadOf(const SayadCard &card)
{
    // The sign is dropped, and an unknown ID type gives an empty code.
    return {card.sayad_id,   card.chq_date, qAbs(card.amount),
            card.payee,      card.payee_id, card.payee_id_type ? PayeeIdTypeCode(*card.payee_id_type) : QString(),
            card.reason_code};
}

QString SayadIdGroups(const QString &sayadId)
{
    QStringList groups;
    // Cuts the identifier into runs of four from the start. Sixteen digits give four groups; a
    // length that is not a multiple of four leaves a shorter last group.
    for (qsizetype at = 0; at < sayadId.size(); at += 4)
        groups.append(sayadId.mid(at, 4));
    return groups.join(u' ');
}

QStringList SayadCardColumns()
{
    // The order must match SayadCardTexts entry for entry.
    return {u"card_sayad_id"_qs, u"card_date"_qs,          u"card_amount"_qs, u"card_amount_line"_qs, u"card_payee"_qs,
            u"card_payee_id"_qs, u"card_payee_id_type"_qs, u"card_reason"_qs, u"card_cheque"_qs};
}

QStringList SayadCardTexts(const SayadCard &card)
{
    const Rials amount = qAbs(card.amount);
    // An undated cheque shows the words "بدون تاريخ" instead of a date.
    const QString date = card.chq_date.isEmpty() ? u"بدون تاريخ"_qs : SolarHijri::SlashDate(card.chq_date);
    return {SayadIdGroups(card.sayad_id),
            date,
            GroupedAmount(amount),
            PersianWords::ReceiptAmountText(amount),
            card.payee,
            card.payee_id,
            card.payee_id_type ? PayeeIdTypeName(*card.payee_id_type) : QString(),
            card.reason_label,
            QStringLiteral("چک %1 عهده %2").arg(Isolated(card.chq_no), card.bank_name)};
}

QString SayadCardTemplatePath(const QString &reportsFolder)
{
    return ReportTemplatePath(reportsFolder, u"sayad_card.fr3"_qs);
}

namespace {

// The card's template in `engine`, with the QR code of `card`.
void loadCard(ReportEngine &engine, const QString &reportsFolder, const SayadCard &card)
{
    // The QR image is built before the template is loaded.
    const QImage qr = QrCodeImage(WriteSayadCardPayload(SayadCardPayloadOf(card)));
    engine.loadFromFile(SayadCardTemplatePath(reportsFolder));
    // Page and band are looked up only so that a template without them fails here, before anything
    // is prepared.
    engine.page(kCardPage);
    engine.band(kCardBand);
    engine.pictureBox(kCardQr).setImage(qr);
}

} // namespace

void PrepareSayadCard(ReportEngine &engine, const QString &reportsFolder, const SayadCard &card)
{
    ReportDataSet data(SayadCardColumns());
    data.addRow(SayadCardTexts(card));
    loadCard(engine, reportsFolder, card);
    engine.setDataSet(data);
    // Clears values left on the engine from earlier use; the card needs only its data set.
    engine.clearValues();
    engine.prepare();
}

QString SayadCardWithoutSayadIdMessage(const QString &id)
{
    return QStringLiteral(
               "چک شماره %1 شناسه صياد ندارد؛ کارت ثبت براي ثبت چک صيادي در سامانه صياد است. "
               "شناسه صياد برگ چک را در دفتر چک‌هاي صادر شده وارد کنيد.")
        .arg(Isolated(id));
}

namespace {

SayadCard requireSayadCard(SqlDatabase &database, const QString &id)
{
    // A missing row and a row without a Sayad identifier each throw ChequeError with their own
    // message.
    std::optional<SayadCard> card = ReadSayadCard(database, id);
    if (!card)
        throw ChequeError(IssuedChequeMissingMessage(id));
    if (card->sayad_id.isEmpty())
        throw ChequeError(SayadCardWithoutSayadIdMessage(id));
    return *card;
}

} // namespace

void PrepareSayadCard(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder, const QString &id)
{
    PrepareSayadCard(engine, reportsFolder, requireSayadCard(database, id));
}

void AddSayadCardSection(ReportEngine &engine, const QString &page, const QString &reportsFolder, const SayadCard &card)
{
    // A separate engine loads the card's template just to supply its band, QR code included, for
    // the other report's page.
    ReportEngine cardEngine;
    loadCard(cardEngine, reportsFolder, card);
    engine.page(page).addBand(cardEngine.band(kCardBand));
}

void PrintSayadCard(SqlDatabase &database, const QString &reportsFolder, const QString &id, const ChequeOutput &output)
{
    // The cheque is checked before any engine exists, so a missing row or identifier stops the
    // call before anything is printed.
    const SayadCard card = requireSayadCard(database, id);
    ReportEngine engine;
    PrepareSayadCard(engine, reportsFolder, card);
    PrintToOutput(engine, output, u"sayad card"_qs, u"کارت ثبت"_qs);
}

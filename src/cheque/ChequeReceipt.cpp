/*
 * Reads an issued cheque joined with its bank and turns it into a one-row report data set: the raw
 * columns, formatted texts, and the Sayad card columns when there is a card. PrepareChequeReceipt
 * does its steps in order: build the data, load cheque_resid.fr3, look up the page and band, add
 * the card section, set the data and cur_date, then prepare. The id overload reads the row, and
 * reads the card only when the row exists. PrintChequeReceipt refuses a missing row before it
 * makes an engine. carriesCard is the one test for both the card columns and the card section, so
 * the two always agree.
 */
#include "ChequeReceipt.h"

#include "ChequeComposer.h"

#include "ChequeError.h"
#include "SayadCard.h"

#include "data/ProgramFolder.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/ReportEngine.h"
#include "texts/AmountDigits.h"
#include "texts/PersianWords.h"
#include "texts/SolarHijri.h"

namespace {

// addRow must give its values in the order of these lists, first kRowColumns and then
// kTextColumns, with the card texts last.
const QStringList kRowColumns = {u"id"_qs, u"amount"_qs, u"descr"_qs, u"chq_no"_qs, u"chq_date"_qs, u"bank_name"_qs};
const QStringList kTextColumns = {u"chq_date_text"_qs, u"amount_text"_qs, u"amount_line"_qs};

} // namespace

std::optional<ChequeReceiptRow> ReadChequeReceiptRow(SqlDatabase &database, const QString &id)
{
    SqlQuery query(database);
    query.prepare(u"select cheque_book.id, cheque_book.amount, cheque_book.vajh as descr, cheque_book.chq_no, "
                  u"cheque_book.chq_date, bank.bank_name from cheque_book "
                  u"inner join bank on bank.bank_code = cheque_book.bank_id where cheque_book.id = :id"_qs);
    query.bindValue(u":id"_qs, id);
    std::optional<ChequeReceiptRow> row;
    // Only the first matching row is read; with no match the optional stays empty.
    if (query.next()) {
        row = ChequeReceiptRow{query.value(0).toString(), StoredSignedRials(query.value(1), query.value(0).toString()),
                               query.value(2).toString(), query.value(3).toString(),
                               query.value(4).toString(), query.value(5).toString()};
    }
    return row;
}

QString ReceiptChequeDate(const QString &chqDate)
{
    // For example, "14030512" gives "1403/05/12"; mid past the end gives empty parts, so "" gives
    // "//".
    return chqDate.mid(0, 4) + u'/' + chqDate.mid(4, 2) + u'/' + chqDate.mid(6, 2);
}

namespace {

bool carriesCard(const std::optional<ChequeReceiptRow> &row, const std::optional<SayadCard> &card)
{
    // A card with an empty sayad_id counts as no card: it adds neither columns nor a section.
    return row && card && !card->sayad_id.isEmpty();
}

} // namespace

ReportDataSet ChequeReceiptDataSet(const std::optional<ChequeReceiptRow> &row, const std::optional<SayadCard> &card)
{
    const bool withCard = carriesCard(row, card);
    // The card columns are chosen by the same test as the card values, so the column count matches
    // the row.
    ReportDataSet data(kRowColumns + kTextColumns + (withCard ? SayadCardColumns() : QStringList()));
    if (!row)
        return data;
    // The amount column keeps its sign through AmountDigits; the grouped text and the words use
    // the value without its sign.
    const Rials amount = qAbs(row->amount);
    data.addRow(QStringList{row->id, PersianWords::AmountDigits(row->amount), row->descr, row->chq_no, row->chq_date,
                            row->bank_name, ReceiptChequeDate(row->chq_date), GroupedAmount(amount),
                            PersianWords::ReceiptAmountText(amount)}
                + (withCard ? SayadCardTexts(*card) : QStringList()));
    return data;
}

QString ChequeReceiptTemplatePath(const QString &reportsFolder)
{
    return ReportTemplatePath(reportsFolder, u"cheque_resid.fr3"_qs);
}

void PrepareChequeReceipt(ReportEngine &engine, const QString &reportsFolder,
                          const std::optional<ChequeReceiptRow> &row, const std::optional<SayadCard> &card)
{
    const ReportDataSet data = ChequeReceiptDataSet(row, card);
    engine.loadFromFile(ChequeReceiptTemplatePath(reportsFolder));
    engine.page(u"Page1"_qs);
    engine.band(u"MasterData1"_qs);
    if (carriesCard(row, card))
        AddSayadCardSection(engine, u"Page1"_qs, reportsFolder, *card);
    engine.setDataSet(data);
    // This drops report values left from earlier use of the engine before cur_date is set.
    engine.clearValues();
    engine.setValue(u"cur_date"_qs, SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    engine.prepare();
}

void PrepareChequeReceipt(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder, const QString &id)
{
    const std::optional<ChequeReceiptRow> row = ReadChequeReceiptRow(database, id);
    PrepareChequeReceipt(engine, reportsFolder, row, row ? ReadSayadCard(database, id) : std::nullopt);
}

QString ChequeReceiptMissingMessage(const QString &id)
{
    return IssuedChequeMissingMessage(id);
}

void PrintChequeReceipt(SqlDatabase &database, const QString &reportsFolder, const QString &id,
                        const ChequeOutput &output)
{
    const std::optional<ChequeReceiptRow> row = ReadChequeReceiptRow(database, id);
    // The check comes before the engine is made, so a missing cheque writes nothing.
    if (!row)
        throw ChequeError(ChequeReceiptMissingMessage(id));

    ReportEngine engine;
    PrepareChequeReceipt(engine, reportsFolder, row, ReadSayadCard(database, id));
    PrintToOutput(engine, output, u"cheque receipt"_qs, u"رسيد"_qs);
}

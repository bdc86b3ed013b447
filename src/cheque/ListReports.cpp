/*
 * Builds the list reports, each printed under the organisation's logo and name. Each command turns
 * its rows into a ReportDataSet, from a query (ReadReportDataSet) or from a list already in
 * memory, then hands it to PrepareUnderOrganization. That function loads the template, fills the
 * logo and name, sets the data and values, and lets an optional callback adjust the loaded
 * template before the sheets are prepared. The issued list uses that callback to shorten bank
 * names with FittedToBox.
 */
#include "ListReports.h"

#include "accounts/DueCheques.h"
#include "accounts/IssuedChequeList.h"
#include "data/LookupValue.h"
#include "data/OrganizationLogo.h"
#include "data/ProgramFolder.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPictureBox.h"
#include "platform/report/ReportTextBox.h"
#include "texts/AmountDigits.h"
#include "texts/SolarHijri.h"

#include <QFontMetricsF>
#include <QImage>

#include <functional>

namespace {

// A query with its named placeholders and the template it fills.
struct ListReport
{
    QString statement;
    QVariantMap bound;
    QString templateFile;
};

// Every column of a table and "active_text", its active flag in words.
ListReport WholeTable(const QString &table, const QString &order, const QString &templateFile)
{
    // The active flag's words are bound as :active and :inactive rather than written into the
    // statement text.
    return {u"select *, case when active = 1 then :active else :inactive end as active_text from "_qs + table
                + u" order by "_qs + order,
            {{u":active"_qs, u"فعال"_qs}, {u":inactive"_qs, u"غير فعال"_qs}},
            templateFile};
}

} // namespace

void PrepareUnderOrganization(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                              const QString &templateFile, const ReportDataSet &data,
                              const QMap<QString, QString> &values, const std::function<void(ReportEngine &)> &adjust)
{
    // The template is loaded first, because the logo and name boxes are looked up in it.
    engine.loadFromFile(ReportTemplatePath(reportsFolder, templateFile));
    ReportPictureBox &logo = engine.pictureBox(u"logo"_qs);
    ReportTextBox &name = engine.textBox(u"org_name"_qs);

    logo.setImage(ReadOrganizationLogo(database, u"logo"_qs));

    QVariant orgName;
    // Reads org_name of the organization row whose org_id is 1 into orgName.
    LookupValue(database, u"organization"_qs, u"org_id="_qs, orgName, QString(), u"org_name"_qs, 1);
    name.setText(orgName.toString());

    engine.setDataSet(data);
    engine.setValue(u"cur_date"_qs, SolarHijri::SlashDate(SolarHijri::TodayShamsi()));
    // These are set after cur_date, so a value named cur_date in `values` is the one set last.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        engine.setValue(it.key(), it.value());
    // Runs after the data and values are in place and before prepare, so hooks it installs are
    // there when the sheets are laid out.
    if (adjust)
        adjust(engine);
    engine.prepare();
}

namespace {

void PrepareListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                       const ListReport &report)
{
    // Binds each placeholder of the report, reads the whole result, then closes the query before
    // the logo and name lookups run on the same database.
    SqlQuery rows(database);
    rows.prepare(report.statement);
    for (auto it = report.bound.cbegin(); it != report.bound.cend(); ++it)
        rows.bindValue(it.key(), it.value());
    const ReportDataSet data = ReadReportDataSet(rows);
    rows.close();
    PrepareUnderOrganization(engine, database, reportsFolder, report.templateFile, data);
}

} // namespace

void PrepareIssuedListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                             const IssuedChequeList &list)
{
    ReportDataSet data({u"id"_qs, u"bank"_qs, u"cheque_no"_qs, u"date"_qs, u"amount"_qs, u"payee"_qs, u"status"_qs,
                        u"sayad_id"_qs, u"payee_id"_qs});
    // Kept in step with the data rows, so the row index handed to the bank box's before-print hook
    // picks that cheque's bank.
    QStringList banks;
    for (const IssuedChequeLine &cheque : list.cheques) {
        banks.append(cheque.bank);
        data.addRow({cheque.id, cheque.bank, cheque.chequeNo,
                     cheque.date.size() == 8 ? SolarHijri::SlashDate(cheque.date) : QString(),
                     GroupedAmount(cheque.amount), cheque.payee, StatusName(cheque.status), cheque.sayadId,
                     cheque.payeeId});
    }
    QString title = u"ليست چک ها"_qs;
    // With a status the title reads, for example, "ليست چک ها - " followed by the status's name.
    if (list.status)
        title += u" - "_qs + StatusName(*list.status);
    PrepareUnderOrganization(engine, database, reportsFolder, u"issued_list.fr3"_qs, data,
                             {{u"list_title"_qs, title},
                              {u"list_count"_qs, QString::number(list.cheques.size())},
                              {u"list_total"_qs, GroupedAmount(list.total)}},
                             [banks](ReportEngine &loaded) {
                                 // A bank's name longer than its column ends in "…" rather
                                 // than running over the cheque number beside it.
                                 loaded.setBeforePrint(u"bank"_qs, [banks](ReportTextBox &box, qsizetype row) {
                                     // A row outside the list leaves the box's text as it already
                                     // stands.
                                     if (row >= 0 && row < banks.size())
                                         box.setText(u' ' + FittedToBox(box, banks[row]) + u' ');
                                 });
                             });
}

QString FittedToBox(const ReportTextBox &box, const QString &text)
{
    // The font is rebuilt from the box's face, size and bold flag so the text is measured as the
    // report draws it.
    QFont font(box.fontName());
    font.setPointSizeF(box.fontSize());
    font.setBold(box.fontBold());
    // Measured on a device of report units (1/96 inch), as the box's width is.
    QImage units(1, 1, QImage::Format_ARGB32);
    // 96 / 0.0254 is about 3779.53, rounded to 3780 dots per metre, which is 96 dots per inch.
    const int dotsPerMetre = qRound(96 / 0.0254);
    units.setDotsPerMeterX(dotsPerMetre);
    units.setDotsPerMeterY(dotsPerMetre);
    const QFontMetricsF metrics(font, &units);
    // A blank at each side, and a unit to spare for the printer's rounding.
    const double room = box.width() - 2 * metrics.horizontalAdvance(u' ') - 1.0;
    // A box narrower than its margins gives a negative room, which is passed on as 0.
    return metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
}

ReportDataSet ReadReportDataSet(SqlQuery &query)
{
    // The compiled statement names its columns, so an empty result still
    // gives a data set with every column.
    QStringList columns;
    // Column names come from the statement, so the column list exists before any row is fetched.
    for (int i = 0; i < query.columnCount(); ++i)
        columns.append(query.columnName(i));
    ReportDataSet data(columns);
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = query.value(i);
            // Byte-array values, such as blobs, become empty text; every other value becomes its
            // toString().
            values.append(value.typeId() == QMetaType::QByteArray ? QString() : value.toString());
        }
        data.addRow(values);
    }
    return data;
}

void PrepareBankListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder)
{
    // Bank rows are ordered by bank_code.
    PrepareListReport(engine, database, reportsFolder, WholeTable(u"bank"_qs, u"bank_code"_qs, u"bank_list.fr3"_qs));
}

void PrepareChequeDefListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder)
{
    // Cheque definitions are ordered by id.
    PrepareListReport(engine, database, reportsFolder, WholeTable(u"cheque_def"_qs, u"id"_qs, u"cheque_def.fr3"_qs));
}

void PrepareDueListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                          const DueList &list)
{
    ReportDataSet data({u"id"_qs, u"cheque_no"_qs, u"date"_qs, u"direction"_qs, u"amount"_qs, u"payee"_qs, u"bank"_qs});
    for (const DueCheque &cheque : list.cheques) {
        // Unlike the issued list, every date is passed to SlashDate whatever its length.
        data.addRow({cheque.id, cheque.chequeNo, SolarHijri::SlashDate(cheque.date), DueDirectionName(cheque.direction),
                     GroupedAmount(cheque.amount), cheque.payee, cheque.bank});
    }
    PrepareUnderOrganization(engine, database, reportsFolder, u"due_list.fr3"_qs, data,
                             {{u"due_from"_qs, SolarHijri::SlashDate(list.from)},
                              {u"due_to"_qs, SolarHijri::SlashDate(list.to)},
                              {u"due_count"_qs, QString::number(list.cheques.size())},
                              {u"due_total"_qs, GroupedAmount(list.total)},
                              {u"due_in"_qs, GroupedAmount(list.toCollect)},
                              {u"due_out"_qs, GroupedAmount(list.toPay)},
                              {u"due_net"_qs, GroupedAmount(list.toCollect - list.toPay)}});
}

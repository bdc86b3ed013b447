#pragma once

#include <QMap>
#include <QString>

#include <functional>

class ReportEngine;
class ReportDataSet;
class SqlDatabase;
class SqlQuery;

// The list reports: a whole table printed under the organisation's logo and
// name. Each command reads its rows from `database`, loads its template from
// `reportsFolder` (ReportTemplatePath), puts the logo into the picture "logo"
// and the organisation's name (the organization row 1) into the text
// "org_name", and prepares the sheets, dropping any prepared before. A missing template, a
// template without "logo" or "org_name" (ReportError) and a logo that is not
// a JPEG picture (OrganizationLogoError) stop the command before anything is
// prepared.

// The template `templateFile` under the organisation's logo and name, with
// the rows `data`, today's date ("cur_date") and `values`; `adjust` changes
// the loaded template before the sheets are prepared.
void PrepareUnderOrganization(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                              const QString &templateFile, const ReportDataSet &data,
                              const QMap<QString, QString> &values = {},
                              const std::function<void(ReportEngine &)> &adjust = {});

// The bank list, bank_list.fr3: every column of every bank ordered by
// bank_code, and "active_text", the active flag as "فعال" or "غير فعال".
// An empty table gives the title and the column heads alone.
void PrepareBankListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder);

// The list of cheque definitions, cheque_def.fr3: every column of every
// cheque_def row ordered by id, and "active_text" as in the bank list.
void PrepareChequeDefListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder);

// The cheques falling due, due_list.fr3: one data row per cheque of `list`
// (id, cheque_no, date as yyyy/mm/dd, direction as its name, amount grouped
// by threes, payee, bank), the values due_from, due_to (yyyy/mm/dd),
// due_count, due_total, and due_in, due_out and due_net (to collect, to pay,
// the first less the second).
struct DueList;
void PrepareDueListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                          const DueList &list);

// The issued cheques, issued_list.fr3 (A4 landscape): one data row per
// cheque of `list` (id, bank, cheque_no, date as yyyy/mm/dd or empty, amount
// grouped by threes, payee, status as its name, sayad_id, payee_id), the
// values list_title ("ليست چک ها", with the status's name when the list is of
// one status), list_count and list_total.
struct IssuedChequeList;
void PrepareIssuedListReport(ReportEngine &engine, SqlDatabase &database, const QString &reportsFolder,
                             const IssuedChequeList &list);

// `text` as it fits on one line of `box` with a blank at each side, measured
// in the box's font as the report lays it out: shortened with "…" at its end
// when it would run over into the next column.
class ReportTextBox;
QString FittedToBox(const ReportTextBox &box, const QString &text);

// The rows a query returns, every column as its text (blobs left empty).
ReportDataSet ReadReportDataSet(SqlQuery &query);

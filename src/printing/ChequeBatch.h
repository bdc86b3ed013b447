#pragma once

#include "PrintLog.h"
#include "cheque/ChequeComposer.h"
#include "cheque/ChequePrintInputFor.h"
#include "texts/Rials.h"
#include "users/UserRoles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlDatabase;

// Many cheques printed as one job: each on its own page, with its own layout
// and the same option boxes, to one printer or into one PDF file. What cannot
// be printed is listed with its reason and skipped, never silently dropped.

// One cheque of a batch: a cheque of the register, or a line of a file.
struct BatchCheque
{
    QString label;    // how the lists name it: the register number, or "سطر 7"
    QString chequeId; // the register number; empty for a cheque not in the register
    int layoutId = 0;
    Rials amount = 0;
    QString date; // yyyymmdd; empty for an undated cheque
    QString payee;
};

struct BatchSkip
{
    QString label;
    QString reason;
};

struct BatchPlan
{
    QList<BatchCheque> cheques;
    QList<BatchSkip> skipped;
};

// The register's cheques of `ids`, in that order, on their banks' active
// layouts, as a user of `role` prints them. A cheque that is voided, whose
// bank has no active layout, that is not in the register, or that the role
// may not print (ChequePrintRefusal) is skipped with its reason.
BatchPlan PlanRegisterBatch(SqlDatabase &database, const QStringList &ids, UserRole role);

struct BatchResult
{
    int printed = 0;
    QList<BatchSkip> skipped; // the plan's, and those that could not be composed
    bool cancelled = false;   // nothing was printed
};

struct BatchRequest
{
    // The option boxes every cheque prints with; nothing: each cheque's
    // layout's stored flags (Toman clear), as a freshly opened designer has them.
    std::optional<ChequeOptions> options;
    ChequeOutput output;
    PrintSource source = PrintSource::Batch;
    // The offset to use; the output's stored one when not given.
    std::optional<PrinterOffset> offset;
    QString user;
    // The folder of the cheque's page template (ReportTemplatePath).
    QString reportsFolder;
};

// Called after each cheque is composed with how many are done of how many;
// false cancels the batch: nothing reaches the file (a printer's job, once
// begun, is aborted as far as the printing system allows), nothing is logged.
using BatchProgress = std::function<bool(int done, int total)>;

// Prints the plan's cheques as one job and writes one print-log row for each
// cheque printed, in one transaction committed just before the job is made
// final (the file takes its name, the job is sent; PrintLogRows): the rows
// are checked before anything prints, and a job that fails after leaves no
// rows. A signal that ends the program, held back while the file is
// written, cancels the batch between two cheques. A cheque the composer refuses (a Toman
// amount that is no whole tens, a layout that does not validate) is skipped
// with the composer's message. A job that fails as a whole (no such printer,
// a file that cannot be written) throws, and nothing is logged. A plan with
// nothing to print prints nothing.
BatchResult PrintBatch(SqlDatabase &database, const BatchPlan &plan, const BatchRequest &request,
                       const BatchProgress &progress = {});

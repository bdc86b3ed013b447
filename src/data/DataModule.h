#pragma once

#include "TxtFile.h"
#include "numbering/DocumentNumbering.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"
#include "texts/Behroof.h"
#include "texts/StoM.h"

#include <QImage>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The data module: the one connection to cheque.db and the services every
// window shares. One instance lives for the whole process and is reached as DM.
//
// The two scratch queries are shared and not re-entrant. ScratchQuery2 serves
// only LookupValue, the organisation logo and the composer's reading of a
// layout row, so those may run while ScratchQuery1 still holds a result its
// caller needs; everything else uses ScratchQuery1.
class TDM
{
    // First, so that it exists before the scratch queries built on it.
    SqlDatabase m_connection;

public:
    // Runs `DataModuleCreate`, which ends with `onCreated` (the program shows
    // the login window there). DM already points at this module meanwhile.
    explicit TDM(std::function<void(TDM &)> onCreated = {});
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Closes the connection, points it at ProgramFolder() + "cheque.db" and
    // opens it. The file must exist; it is never created. Throws DatabaseError:
    // a DatabaseUnusableError when the file is missing, is not an SQLite
    // database, fails the engine's quick check or lacks a table of the
    // program, with nothing written to it. The connection then stays closed.
    void OpenDatabase();
    // Puts the backup `source` in the place of cheque.db (RestoreDatabase,
    // keeping `keep` backups) and opens it. The caller has closed every query
    // of its own on the connection. When the restore is refused the database
    // that was there is opened again and the error thrown. Returns the path
    // of the copy of the replaced database.
    QString RestoreFromBackup(const QString &source, int keep);
    QString DatabasePath() const;
    SqlDatabase &Connection() { return m_connection; }

    // The first column of the first row `sql` returns with `bound` bound by
    // name; null when there is no row. On a query of its own, so it may run
    // while the scratch queries hold results. For the program's own
    // statements; every value is bound.
    QVariant SelectValue(const QString &sql, const QVariantMap &bound = {});

    // var_value of the parameter row named `name`; empty when there is none.
    QString GetParam(const QString &name);
    // Updates the row; a name without a row changes nothing.
    void SetParam(const QString &name, const QString &value);

    // One value from one row of `table`. `keyFields` holds "column=" segments
    // separated by ';', paired in order with `keyValues` (a QVariantList, or
    // one value for the first segment); only a text or a number adds a
    // condition: a pair whose value is null, a null QString or of any other
    // kind adds none, while an empty (non-null) text is compared as text. With an `aggregate` ("count", "max", ...)
    // the field is aggregated and a null result becomes 0. When the statement
    // returns two rows or more, a plain message says so and `result` keeps
    // its value. Table, fields and aggregate come from the program, never
    // from what a user typed; the key values are always bound.
    void LookupValue(const QString &table, const QString &keyFields, QVariant &result,
                     const QString &aggregate, const QString &field, const QVariant &keyValues);

    // The organisation's logo: `column` (the callers pass "logo") of the first
    // organization row, read through ScratchQuery2 so that ScratchQuery1 may
    // still hold a report's data. `picture` receives the decoded JPEG, or is
    // cleared when the column is empty or there is no row. Data that is not a
    // JPEG picture throws OrganizationLogoError and leaves `picture` as it was.
    void LoadOrganizationLogo(QImage &picture, const QString &column);

    // The number of a new document of `documentKind` from its tran_setup
    // rule: the prefix the recipe key_str assembles from the arguments,
    // today's year and the fields of `record` (the row being saved), in upper
    // case, followed by the greatest number already stored under that prefix
    // in tran_field of tran_table, plus 1 (1 when there is none), padded with
    // zeros to the recipe's width. The greatest is compared as a number, so
    // 9 is followed by 10 and a number that outgrew its width goes on from
    // the largest. The statement that finds it goes to TraceSql first. The
    // number is not reserved: it is taken when the caller stores the row.
    // Throws NumberingError (no rule, an empty column of the rule, a table or
    // column that is not a text column of the database, a recipe that cannot
    // be followed, a stored number that is not a whole number) and the
    // trace's or the database's errors. Runs in ScratchQuery1.
    QString NextNumber(const QString &accountingPeriod, const QString &documentKind, const QString &siteCode,
                       const QVariantMap &record);

    // Hands a statement to the trace the first command-line argument chose:
    // "/trace" puts it on the clipboard, "/trace_to_file" appends a line break
    // and the statement to sql_log.txt in the program folder.
    void TraceSql(const QString &statement);
    // The program's arguments after its name; set from the application at
    // creation, settable for tests.
    void setCommandLineArguments(const QStringList &arguments) { m_arguments = arguments; }

    QString CurrentUser() const { return m_currentUser; }
    void setCurrentUser(const QString &user) { m_currentUser = user; }
    QString ReportsFolder() const { return m_reportsFolder; }
    void setReportsFolder(const QString &folder) { m_reportsFolder = folder; }

    SqlQuery ScratchQuery1;
    SqlQuery ScratchQuery2;
    TStoM StoM;
    TBehroof Behroof;
    TTxtFile TxtFile;

private:
    void DataModuleCreate(const std::function<void(TDM &)> &onCreated);
    void CheckNumberedColumn(const QString &documentKind, const QString &table, const QString &field);

    QStringList m_arguments;
    QString m_currentUser;
    QString m_reportsFolder;
};

// cheque.db cannot be worked on: see TDM::OpenDatabase.
class DatabaseUnusableError : public DatabaseError
{
public:
    DatabaseUnusableError(const QString &path, const QStringList &problems);
    QString path() const { return m_path; }
    QStringList problems() const { return m_problems; }

private:
    QString m_path;
    QStringList m_problems;
};

// The organisation's logo holds data that is not a JPEG picture.
class OrganizationLogoError : public UserError
{
public:
    using UserError::UserError;
};

// The process's data module; null before it is created.
extern TDM *DM;

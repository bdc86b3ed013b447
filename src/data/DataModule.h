#pragma once

#include "TextFile.h"
#include "numbering/DocumentNumbering.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/UserError.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>

class QThread;
class DatabaseOpening;

// The data module: the one connection to cheque.db and the services every
// window shares. One instance lives for the whole process and is reached as DM
// by the windows and the program's start; the logic is handed the connection
// (and the user, today and the reports folder) instead. Its services run the
// logic's functions on the connection.
class DataModule
{
    SqlDatabase m_connection;

public:
    // Runs `DataModuleCreate`, which ends with `onCreated` (the program shows
    // the login window there). DM already points at this module meanwhile.
    explicit DataModule(std::function<void(DataModule &)> onCreated = {});
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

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

    // The opening of cheque.db for the login, in two halves, so that the
    // login window shows and takes typing while the file is checked. The
    // first starts the quick check on a thread of its own, with a connection
    // of its own (a connection serves only the thread that opened it); a file
    // exactly as the program left it at its last clean end (TakeCleanEndMark)
    // is not read at all, and the opening returned has finished already.
    // Once it has finished, the second opens the module's connection as
    // OpenDatabase does, with the thread's findings in place of the quick
    // check (a skipped check still compares the schema), and throws what
    // OpenDatabase throws.
    std::unique_ptr<DatabaseOpening> StartOpeningDatabase();
    void FinishOpeningDatabase(const DatabaseOpening &opening);

    // The program's clean end: closes the connection and marks the file as
    // the program leaves it (WriteCleanEndMark). Nothing is marked when the
    // connection was not open, a transaction was still open on it, or
    // another connection has written the file since it was opened.
    void CloseAtCleanEnd();

    QString DatabasePath() const;
    // The database is the office's server (DatabaseServer), not cheque.db:
    // the openings connect to it and check that the program's tables are
    // there; its pages, backups and restores are the server's business.
    bool UsesServer() const;
    SqlDatabase &Connection() { return m_connection; }

    // The first column of the first row `sql` returns with `bound` bound by
    // name; null when there is no row. For the program's own statements;
    // every value is bound.
    QVariant SelectValue(const QString &sql, const QVariantMap &bound = {});

    // ReadParameter (Parameters.h) on the connection.
    QString GetParam(const QString &name);

    // ::LookupValue (LookupValue.h) on the connection.
    void LookupValue(const QString &table, const QString &keyFields, QVariant &result, const QString &aggregate,
                     const QString &field, const QVariant &keyValues);

    // NextDocumentNumber (numbering/NextNumber.h) on the connection with today
    // from the program's clock.
    QString NextNumber(const QString &accountingPeriod, const QString &documentKind, const QString &siteCode,
                       const QVariantMap &record);

    // The connection's trace: hands a statement to the trace the first
    // command-line argument chose. "/trace" puts it on the clipboard,
    // "/trace_to_file" appends a line break and the statement to sql_log.txt
    // in the program folder.
    void TraceSql(const QString &statement);
    // The program's arguments after its name; set from the application at
    // creation, settable for tests.
    void setCommandLineArguments(const QStringList &arguments) { m_arguments = arguments; }

    QString CurrentUser() const { return m_currentUser; }
    void setCurrentUser(const QString &user) { m_currentUser = user; }
    QString ReportsFolder() const { return m_reportsFolder; }
    void setReportsFolder(const QString &folder) { m_reportsFolder = folder; }

    TextFile traceFile;

private:
    void DataModuleCreate(const std::function<void(DataModule &)> &onCreated);
    // Opens the connection and takes the findings of `check` on it; see
    // OpenDatabase.
    void openChecked(const std::function<QStringList()> &check);
    void openServer();
    // The engine's count of what other connections have committed to the
    // file (pragma data_version), as this connection sees it.
    qint64 othersWrites();

    QStringList m_arguments;
    QString m_currentUser;
    QString m_reportsFolder;
    qint64 m_othersWritesAtOpening = -1;
};

// cheque.db cannot be worked on: see DataModule::OpenDatabase.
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

// An opening of cheque.db under way: see DataModule::StartOpeningDatabase.
// Destroyed before it has finished, it waits for its thread.
class DatabaseOpening : public QObject
{
    Q_OBJECT

public:
    ~DatabaseOpening() override;
    bool isFinished() const { return m_finished; }
    // The file was as the program left it: its pages were not checked.
    bool checkSkipped() const { return m_checkSkipped; }

signals:
    // On the thread that started the opening.
    void finished();

private:
    friend class DataModule;
    DatabaseOpening() = default;
    void checkOnThread(const QString &path);

    QThread *m_thread = nullptr;
    bool m_finished = false;
    bool m_checkSkipped = false;
    // Written by the thread, read once it has finished.
    QStringList m_problems;
    std::exception_ptr m_failure;
};

// The process's data module; null before it is created.
extern DataModule *DM;

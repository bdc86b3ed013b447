#pragma once

// The database of a test on the engine the run chose: cheque.db (the
// default), or, with CHEQUE_TEST_ENGINE=server, a database of its own on the
// run's PostgreSQL server holding a copy of that cheque.db, which the data
// module then opens. The suites that must hold on both engines are run twice
// by CTest, once each way.

#include "TempProgramFolder.h"
#include "TestServer.h"

#include "data/DatabaseServer.h"
#include "data/safety/ServerSchema.h"
#include "platform/db/SqlDatabase.h"

#include <cstdio>
#include <optional>

// Copies `databaseFile` to a server database when the run is on the server,
// and points the data module at it for the life of the object.
class TestServerCopy
{
public:
    explicit TestServerCopy(const QString &databaseFile)
    {
        if (!OnServer())
            return;
        m_server.emplace();
        SqlDatabase file;
        file.open(databaseFile, SqlDatabase::Access::ReadOnly);
        SqlDatabase server;
        server.openServer(m_server->connection());
        CopyToServer(file, server, nullptr);
        SetDatabaseServer(m_server->connection());
    }
    ~TestServerCopy()
    {
        if (m_server)
            SetDatabaseServer({});
    }
    TestServerCopy(const TestServerCopy &) = delete;
    TestServerCopy &operator=(const TestServerCopy &) = delete;

    static bool OnServer() { return qEnvironmentVariable("CHEQUE_TEST_ENGINE") == u"server"_qs; }

    // What cheque-cli is given to reach the same database: nothing on the
    // file (its --program-dir), the server otherwise.
    QStringList cliArguments() const
    {
        return m_server ? QStringList{u"--server"_qs, m_server->connection()} : QStringList();
    }

    // Opens the test's database on `database`; `databaseFile` when on the file.
    void open(SqlDatabase &database, const QString &databaseFile) const
    {
        if (m_server)
            database.openServer(m_server->connection());
        else
            database.open(databaseFile);
    }

private:
    std::optional<TestServerDatabase> m_server;
};

// A run on the server without one skips every case where a developer runs the
// tests by hand, and fails under CI (REQUIRE_TEST_SERVER).
class TestServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!TestServerCopy::OnServer() || TestServerDatabase::available())
            return;
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "no PostgreSQL server for the run (PGHOST is not set)";
        // Said the way a skipped case is, so that CTest counts the case skipped.
        std::printf("[  SKIPPED ] no PostgreSQL server: run the tests under pg_virtualenv\n");
        GTEST_SKIP();
    }
};

inline ::testing::Environment *const kTestServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestServerEnvironment);

// Runs `sql` with the references between tables unchecked, to make the rows
// another tool could have left: a cheque whose bank is gone, say.
inline void ExecuteUnchecked(SqlDatabase &database, const QString &sql)
{
    if (database.isServer())
        database.execute(u"set session_replication_role = replica; "_qs + sql
                         + u"; set session_replication_role = default"_qs);
    else
        database.execute(u"pragma foreign_keys = off; "_qs + sql + u"; pragma foreign_keys = on"_qs);
}

class TestDatabaseFolder : public TempProgramFolder
{
public:
    TestDatabaseFolder()
        : m_copy(path(u"cheque.db"_qs))
    {
    }

    static bool OnServer() { return TestServerCopy::OnServer(); }

    // Opens the test's database on `database`.
    void open(SqlDatabase &database) const { m_copy.open(database, path(u"cheque.db"_qs)); }
    QStringList cliArguments() const { return m_copy.cliArguments(); }

private:
    TestServerCopy m_copy;
};

#pragma once

// The program folder of a test with its database on the engine the run
// chose: cheque.db (the default), or, with CHEQUE_TEST_ENGINE=server, a
// database of its own on the run's PostgreSQL server holding a copy of the
// delivered cheque.db, which the data module then opens. The suites that must
// hold on both engines are run twice by CTest, once each way.

#include "TempProgramFolder.h"
#include "TestServer.h"

#include "data/DatabaseServer.h"
#include "data/safety/ServerSchema.h"
#include "platform/db/SqlDatabase.h"

#include <optional>

class TestDatabaseFolder : public TempProgramFolder
{
public:
    TestDatabaseFolder()
    {
        if (!OnServer())
            return;
        m_server.emplace();
        SqlDatabase file;
        file.open(path(u"cheque.db"_qs), SqlDatabase::Access::ReadOnly);
        SqlDatabase server;
        server.openServer(m_server->connection());
        CopyToServer(file, server, nullptr);
        SetDatabaseServer(m_server->connection());
    }
    ~TestDatabaseFolder()
    {
        if (m_server)
            SetDatabaseServer({});
    }

    static bool OnServer() { return qEnvironmentVariable("CHEQUE_TEST_ENGINE") == u"server"_qs; }

    // Opens the test's database on `database`.
    void open(SqlDatabase &database) const
    {
        if (m_server)
            database.openServer(m_server->connection());
        else
            database.open(path(u"cheque.db"_qs));
    }

private:
    std::optional<TestServerDatabase> m_server;
};

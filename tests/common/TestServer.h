#pragma once

// A database of its own on the throwaway PostgreSQL server the test run
// started (pg_virtualenv sets libpq's PGHOST, PGPORT, PGUSER and PGPASSWORD
// for the run), dropped with the object. Without a server the tests that need
// one are skipped where a developer runs them by hand, and fail under CI,
// where the server is part of the run.

#include "platform/db/SqlDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

class TestServerDatabase
{
public:
    TestServerDatabase()
    {
        static QAtomicInt made;
        m_name =
            QStringLiteral("cheque_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(made.fetchAndAddRelaxed(1));
        SqlDatabase admin;
        admin.openServer(u"dbname=postgres"_qs);
        admin.execute(u"drop database if exists "_qs + m_name);
        admin.execute(u"create database "_qs + m_name + u" encoding 'UTF8' template template0"_qs);
    }
    ~TestServerDatabase()
    {
        try {
            SqlDatabase admin;
            admin.openServer(u"dbname=postgres"_qs);
            admin.execute(u"drop database if exists "_qs + m_name + u" with (force)"_qs);
        } catch (...) {
            // The cluster goes with the run.
        }
    }
    TestServerDatabase(const TestServerDatabase &) = delete;
    TestServerDatabase &operator=(const TestServerDatabase &) = delete;

    // The connection string the program takes.
    QString connection() const { return u"dbname="_qs + m_name; }
    QString name() const { return m_name; }

    static bool available() { return qEnvironmentVariableIsSet("PGHOST") || qEnvironmentVariableIsSet("PGPORT"); }

private:
    QString m_name;
};

#define REQUIRE_TEST_SERVER()                                                                                          \
    do {                                                                                                               \
        if (!TestServerDatabase::available()) {                                                                        \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                FAIL() << "no PostgreSQL server for the run (PGHOST is not set)";                                      \
            GTEST_SKIP() << "no PostgreSQL server: run the tests under pg_virtualenv";                                 \
        }                                                                                                              \
    } while (false)

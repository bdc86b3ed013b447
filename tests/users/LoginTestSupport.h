#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// A fresh program folder holding a copy of the delivered cheque.db
// (CHEQUE_PROGRAM_DIR) and an empty configuration folder (XDG_CONFIG_HOME),
// the credential store on its sealed-file backend, the plain messages and the
// ending of the process recorded, the message dialogs' test hook reset.
//
// A test that must see the real ending of the process runs part of itself in
// a child: runInChild() starts this test program again on the same test with
// CHEQUE_LOGIN_CHILD set and the same two folders; inChild() tells the child
// which part is its own.
class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString programDir() const { return m_programDir; }
    QString configDir() const { return m_configDir; }
    QString databasePath() const { return m_programDir + u"/cheque.db"_qs; }

    // Runs one statement on the test's database through a connection of its own.
    void execSql(const QString &sql, const QVariantList &values = {});

    static bool inChild();
    struct ChildResult
    {
        int exitCode = -1;
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        QString output;
    };
    ChildResult runInChild();

    // The plain messages shown so far, oldest first; the record is emptied.
    QStringList takePlainMessages();
    // The codes the process was asked to end with.
    QList<int> endRequests() const { return m_endRequests; }
    // Empties both records.
    void clearRecords()
    {
        m_plainMessages.clear();
        m_endRequests.clear();
    }

    // Every file under the two folders whose bytes hold `text` in UTF-8,
    // UTF-16 or code page 1256.
    QStringList filesHolding(const QString &text) const;

private:
    std::optional<QTemporaryDir> m_programTemp;
    std::optional<QTemporaryDir> m_configTemp;
    QString m_programDir;
    QString m_configDir;
    QStringList m_plainMessages;
    QList<int> m_endRequests;
};

#pragma once

// Another program on the same database: the database-holder test program
// run as a process of its own, holding the lock its mode names until told or
// killed (see tests/data/safety/DatabaseHolder.cpp).

#include <QProcess>
#include <QString>

class DatabaseHolderProcess
{
public:
    // Starts `mode` on `path` and waits until it says `ready` ("held",
    // "writing"). isReady() tells whether it did.
    DatabaseHolderProcess(const QString &mode, const QString &path, const QByteArray &ready = "held")
    {
        m_process.start(QStringLiteral(DATABASE_HOLDER), {mode, path});
        while (m_process.waitForReadyRead(10000)) {
            m_said += m_process.readAll();
            if (m_said.contains(ready)) {
                m_ready = true;
                break;
            }
        }
    }
    ~DatabaseHolderProcess() { kill(); }

    bool isReady() const { return m_ready; }

    // Ends the transaction with "commit" or "rollback" and waits for the end.
    bool finish(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
    }

    // Ends the process at once, as a power cut or a crash would.
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
    QByteArray m_said;
    bool m_ready = false;
};

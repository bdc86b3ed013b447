#pragma once

#include "data/DataModule.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"
#include "platform/notify/PlainMessage.h"
#include "ui/kit/dialogs/MessDlgs.h"
#include "users/EndProcess.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// A local HTTP server on 127.0.0.1 that records the requested paths and
// answers with a fixed status, or never answers at all. The tests reach no
// other address.
class LocalHttpServer : public QTcpServer
{
public:
    explicit LocalHttpServer(int status = 200)
        : m_status(status)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    // 0: keep the connection open and never answer.
    void setStatus(int status) { m_status = status; }
    QString baseUrl() const { return u"http://127.0.0.1:%1/"_qs.arg(serverPort()); }
    QStringList requestedPaths() const { return m_paths; }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_paths.append(QString::fromLatin1(requestLine.value(1)));
        buffer.clear();
        if (m_status == 0)
            return;
        const QByteArray body = "<html>available</html>";
        socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                      + " Status\r\nContent-Type: text/html\r\n"
                        "Content-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    int m_status;
    QStringList m_paths;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A fresh copy of the delivered program folder (cheque.db and the help file)
// in a temporary folder named by CHEQUE_PROGRAM_DIR, the program's settings
// in a temporary folder with the web site on a local server, the data module
// open on the copy with the user admin logged in, and the message dialogs,
// plain messages and the ending of the process recorded.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_config.isValid());
        const QString delivered = QStringLiteral(CHEQUE_PROGRAM_DIR "/");
        ASSERT_TRUE(QFile::copy(delivered + u"cheque.db"_qs, path(u"cheque.db"_qs)));
        QFile::setPermissions(path(u"cheque.db"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(QFile::copy(delivered + u"Delvan_cheque.chm"_qs, path(u"Delvan_cheque.chm"_qs)));
        qputenv("CHEQUE_PROGRAM_DIR", m_program.path().toLocal8Bit());

        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        setSetting(u"site/base_url"_qs, m_site.baseUrl());

        MsgDlgTesting::reset();
        setPlainMessageHandler([this](const QString &message) { m_plainMessages.append(message); });
        setEndProcessHandler([this](int code) { m_endRequests.append(code); });
        m_dm.emplace([](DataModule &dm) {
            dm.OpenDatabase();
            dm.setCurrentUser(u"admin"_qs);
        });
    }

    void TearDown() override
    {
        m_dm.reset();
        MsgDlgTesting::reset();
        setPlainMessageHandler({});
        setEndProcessHandler({});
        qunsetenv("CHEQUE_PROGRAM_DIR");
    }

    QString folder() const { return m_program.path() + u'/'; }
    QString path(const QString &name) const { return m_program.filePath(name); }

    void setSetting(const QString &key, const QString &value)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
        settings.setValue(key, value);
    }

    // One statement on the test's database through a connection of its own.
    void execSql(const QString &sql)
    {
        SqlDatabase database;
        database.open(path(u"cheque.db"_qs));
        database.execute(sql);
    }
    QVariant selectValue(const QString &sql)
    {
        SqlDatabase database;
        database.open(path(u"cheque.db"_qs));
        SqlQuery query(database);
        query.prepare(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    QStringList takePlainMessages() { return std::exchange(m_plainMessages, {}); }
    QStringList takeShownTexts()
    {
        QStringList texts;
        for (const auto &shown : MsgDlgTesting::takeShownMessages())
            texts.append(shown.text);
        return texts;
    }

    QTemporaryDir m_program;
    QTemporaryDir m_config;
    LocalHttpServer m_site;
    std::optional<DataModule> m_dm;
    QStringList m_plainMessages;
    QList<int> m_endRequests;
};

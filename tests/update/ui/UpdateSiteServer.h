#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A web site on 127.0.0.1 for the update's tests, started by the test and
// ended with it. Each path answers as set: the body with or without
// Content-Length, or only its first bytes and then nothing, or nothing at all.
// Paths without an answer get 404.
class UpdateSiteServer : public QTcpServer
{
public:
    struct Answer
    {
        QByteArray body;
        bool contentLength = true;
        // >= 0: send the headers and this many bytes, then keep the
        // connection open without a word more.
        int stallAfter = -1;
        // Keep the connection open and never answer.
        bool silent = false;
    };

    UpdateSiteServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        setAnswer(u"/check_avail.html"_qs, {"<html>available</html>"});
    }

    void setAnswer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    QString baseUrl() const { return u"http://127.0.0.1:%1/"_qs.arg(serverPort()); }
    QStringList requestedPaths() const { return m_paths; }
    // The header lines of the last request, in lower case.
    QByteArray lastRequestHeaders() const { return m_lastHeaders; }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.clear();
        m_lastHeaders = head.toLower();
        const QString path = QString::fromLatin1(head.left(head.indexOf("\r\n")).split(' ').value(1));
        m_paths.append(path);

        if (!m_answers.contains(path)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const Answer &answer = m_answers[path];
        if (answer.silent)
            return;
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (answer.contentLength)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (answer.stallAfter >= 0) {
            socket->write(reply + answer.body.left(answer.stallAfter));
            return;
        }
        socket->write(reply + answer.body);
        socket->disconnectFromHost();
    }

    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QStringList m_paths;
    QByteArray m_lastHeaders;
};

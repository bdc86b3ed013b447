#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray kActivate = "activate\n";

} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
    , m_lock(programFolder)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::start()
{
    if (!m_lock.tryLock())
        return false;
    const QString channel = ProgramLock::ChannelPath(m_programFolder);
    // Holding the lock, a channel left by a program that crashed is ours to
    // clear.
    QLocalServer::removeServer(channel);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // Without the channel a second start cannot bring this one forward, but
    // still finds the lock and does not open the database.
    m_server->listen(channel);
    return true;
}

bool SingleInstance::activateRunning(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running program may have taken the lock a moment ago and not be
    // listening yet.
    while (true) {
        socket.connectToServer(ProgramLock::ChannelPath(m_programFolder));
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 100)));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (socket->readAll().contains(kActivate.trimmed()))
                emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

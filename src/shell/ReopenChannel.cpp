/*
 * Carries a one-line request from a later start to the running program over a local socket. A
 * start must call notifyRunningInstance first and listen only when that returns false, since
 * listen removes a socket it finds in its way.
 */
#include "shell/ReopenChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "platform/ConsoleLog.h"

namespace {
const QByteArray request = QByteArrayLiteral("reopen\n");
}

ReopenChannel::ReopenChannel(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The line may arrive in pieces; without its newline, nothing is read and the next
                // readyRead tries again.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == request)
                    emit reopenRequested();
                // Each connection gets one line, matching or not, then is closed; the disconnected
                // signal frees the socket.
                socket->disconnectFromServer();
            });
        }
    });
}

QString ReopenChannel::serverName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/moravel-reopen");
}

bool ReopenChannel::notifyRunningInstance(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    // True means the bytes were written, not that the other side has acted on them.
    return socket.waitForBytesWritten(timeoutMs);
}

bool ReopenChannel::listen()
{
    if (m_server->listen(serverName()))
        return true;
    // Nobody answered a moment ago, so the socket is a leftover.
    QLocalServer::removeServer(serverName());
    if (m_server->listen(serverName()))
        return true;
    ConsoleLog::log(QStringLiteral("cannot take reopen requests: %1").arg(m_server->errorString()));
    return false;
}

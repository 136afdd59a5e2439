#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <unistd.h>

#include "platform/ConsoleLog.h"

namespace {

SingleInstance *g_current = nullptr;

const QByteArray okReply = QByteArrayLiteral("ok\n");
const QByteArray refusedReply = QByteArrayLiteral("refused\n");
// A later start that has not said what it wants by then is cut off.
constexpr int clientPatienceMs = 5000;

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SingleInstance::close);
}

SingleInstance::~SingleInstance()
{
    close();
}

QString SingleInstance::serverName()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/moravel-%1.socket").arg(::getuid());
}

SingleInstance *SingleInstance::current()
{
    return g_current;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    const QString name = serverName();
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // A socket file left by a process that ended without closing it
        // answers nobody; one that answers belongs to the running instance.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            ConsoleLog::log(QStringLiteral("cannot listen on %1: %2").arg(name, server->errorString()));
            delete server;
            return false;
        }
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    g_current = this;
    return true;
}

void SingleInstance::close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

SingleInstance::Role SingleInstance::claimOrForward(const InstanceMessage &message, int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    while (true) {
        switch (forward(message)) {
        case ForwardResult::Delivered:
            return Role::Forwarded;
        case ForwardResult::Refused:
            return Role::Refused;
        case ForwardResult::NoInstance:
            break;
        }
        if (listen())
            return Role::Primary;
        if (deadline.hasExpired()) {
            ConsoleLog::log(QStringLiteral("another Moravel holds %1 but does not answer; running without it").arg(serverName()));
            return Role::Primary;
        }
        QThread::msleep(100);
    }
}

SingleInstance::ForwardResult SingleInstance::forward(const InstanceMessage &message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return ForwardResult::NoInstance;
    socket.write(message.encode());
    if (!socket.waitForBytesWritten(timeoutMs))
        return ForwardResult::NoInstance;
    QByteArray reply;
    const QDeadlineTimer deadline(timeoutMs);
    while (!reply.contains('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.readAll();
    }
    if (reply == okReply)
        return ForwardResult::Delivered;
    if (reply == refusedReply)
        return ForwardResult::Refused;
    // Gone without an answer: an instance on its way out.
    return ForwardResult::NoInstance;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        socket->setParent(this);
        socket->setReadBufferSize(InstanceMessage::maximumSize + 1);
        QTimer::singleShot(clientPatienceMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    std::optional<InstanceMessage> message;
    if (socket->canReadLine()) {
        message = InstanceMessage::decode(socket->readLine(InstanceMessage::maximumSize + 1));
    } else if (socket->bytesAvailable() <= InstanceMessage::maximumSize) {
        return; // the rest of the line is still on its way
    }
    socket->setProperty("answered", true);
    socket->write(message ? okReply : refusedReply);
    socket->flush();
    socket->disconnectFromServer();
    if (message)
        emit messageReceived(*message);
    else
        ConsoleLog::log(QStringLiteral("refused a malformed message from another start of Moravel"));
}

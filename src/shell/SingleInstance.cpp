#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"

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
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime, false))
        return runtime + QStringLiteral("/moravel-%1.socket").arg(::getuid());
    // No runtime folder of our own: a folder of our own in the shared
    // temporary folder, which nobody else may have made or may enter.
    const QString folder = QDir::tempPath() + QStringLiteral("/moravel-%1").arg(::getuid());
    const QByteArray path = FileName::encode(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(folder, true))
        return {};
    return folder + QStringLiteral("/moravel.socket");
}

bool SingleInstance::isPrivateFolder(const QString &folder, bool ownOnly)
{
    struct stat st;
    if (::lstat(FileName::encode(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Others may not add or swap a socket in it; our own folder they may not even enter.
    return (st.st_mode & (ownOnly ? 077 : 022)) == 0;
}

bool SingleInstance::peerIsThisUser(qintptr descriptor)
{
    struct ucred credentials;
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == ::getuid();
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
    if (name.isEmpty()) {
        ConsoleLog::log(QStringLiteral("no private folder for the single-instance socket; running as the only Moravel"));
        return false;
    }
    // Qt puts an owner-only socket in place with a rename, which would take
    // over the path of a running instance: ask first whether one answers. A
    // socket file left by a process that ended without closing it answers
    // nobody and is replaced.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    probe.abort();
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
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

void SingleInstance::setHandingOver(bool handingOver)
{
    m_handingOver = handingOver;
}

bool SingleInstance::isHandingOver() const
{
    return m_handingOver;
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
    if (serverName().isEmpty()) {
        ConsoleLog::log(QStringLiteral("no private folder for the single-instance socket; running as the only Moravel"));
        return Role::Primary;
    }
    while (true) {
        switch (forward(message)) {
        case ForwardResult::Delivered:
            return Role::Forwarded;
        case ForwardResult::Refused:
            return Role::Refused;
        case ForwardResult::Untrusted:
            ConsoleLog::log(QStringLiteral("the socket %1 is held by another user; running as the only Moravel").arg(serverName()));
            return Role::Primary;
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
    const QString name = serverName();
    if (name.isEmpty())
        return ForwardResult::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return ForwardResult::NoInstance;
    // The paths are handed only to a Moravel of this user.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return ForwardResult::Untrusted;
    }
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
        // While handing over to a restarted Moravel, and to other users at
        // any time, nothing is answered: a later start waits for the new one.
        if (m_handingOver || !peerIsThisUser(socket->socketDescriptor())) {
            if (!m_handingOver)
                ConsoleLog::log(QStringLiteral("refused a connection from another user to the single-instance socket"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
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

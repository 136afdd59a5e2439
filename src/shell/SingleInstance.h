#pragma once

#include <QObject>
#include <QString>

#include "shell/InstanceMessage.h"

class QLocalServer;
class QLocalSocket;

// One Moravel per user: the first start listens on a local socket named after
// the user id, in the user's runtime folder; a later start hands its message
// (the paths of a Finder service, or just "come forward") to it and ends.
// The running one answers "ok" to a well-formed message and "refused" to
// anything else, and closes the socket when it quits.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        // This process is the running instance now.
        Primary,
        // Another instance took the message; this one should end.
        Forwarded,
        // Another instance answers but refused the message.
        Refused,
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR (else the temporary folder) + "/moravel-<uid>.socket".
    static QString serverName();

    // Hands the message to a running instance, or becomes the running
    // instance. A quitting instance that no longer answers is waited for,
    // up to `patienceMs`; after that this process runs without the socket.
    Role claimOrForward(const InstanceMessage &message, int patienceMs = 5000);
    // Takes the socket; false while another instance answers on it.
    bool listen();
    bool isListening() const;
    // Gives the socket up (a relaunch, the end of the process).
    void close();

    enum class ForwardResult { Delivered, Refused, NoInstance };
    // Sends the message to the running instance and waits for its answer.
    static ForwardResult forward(const InstanceMessage &message, int timeoutMs = 3000);

    // The running instance of this process, if it listens.
    static SingleInstance *current();

signals:
    // A well-formed message from a later start.
    void messageReceived(const InstanceMessage &message);

private:
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

#include "shell/InstanceMessage.h"

class QLocalServer;
class QLocalSocket;

// One Moravel per user: the first start listens on a local socket named after
// the user id, in a folder only the user can change; a later start hands its
// message (the paths of a Finder service, or just "come forward") to it and
// ends. The running one answers "ok" to a well-formed message and "refused"
// to anything else, and closes the socket when it quits. Both ends check that
// the other is a process of the same user; a socket that fails the checks is
// never used, and Moravel then runs as the only instance.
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

    // $XDG_RUNTIME_DIR + "/moravel-<uid>.socket" when that folder is the
    // user's and no one else may write in it; else "moravel.socket" in the
    // folder "moravel-<uid>" of the temporary folder, made with mode 0700 and
    // used only while it is the user's and closed to others. Empty when
    // neither can be had.
    static QString serverName();

    // Hands the message to a running instance, or becomes the running
    // instance. A quitting instance that no longer answers is waited for,
    // up to `patienceMs`; after that this process runs without the socket.
    Role claimOrForward(const InstanceMessage &message, int patienceMs = 5000);
    // Takes the socket; false while another instance answers on it.
    bool listen();
    bool isListening() const;
    // Gives the socket up (the end of the process).
    void close();
    // While handing over to a restarted Moravel the socket is kept but no
    // later start is answered, so the new process waits until this one ends
    // rather than handing itself back; false again when this one stays.
    void setHandingOver(bool handingOver);
    bool isHandingOver() const;

    // Untrusted: the socket is held by a process of another user.
    enum class ForwardResult { Delivered, Refused, NoInstance, Untrusted };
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
    static bool isPrivateFolder(const QString &folder, bool ownOnly);
    static bool peerIsThisUser(qintptr descriptor);

    QLocalServer *m_server = nullptr;
    bool m_handingOver = false;
};

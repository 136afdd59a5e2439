#pragma once

#include <QObject>

class QLocalServer;

// Launching Moravel while it runs reopens the running one (as a click on its
// Dock icon would) instead of starting a second process with a second Trash
// watcher and status item.
class ReopenChannel : public QObject
{
    Q_OBJECT

public:
    explicit ReopenChannel(QObject *parent = nullptr);

    // A socket of this user's in the runtime folder.
    static QString serverName();
    // Asks a running Moravel to reopen; true when one took the request.
    static bool notifyRunningInstance(int timeoutMs = 1000);

    // Starts taking requests; a socket left behind by a crashed run is replaced.
    bool listen();

signals:
    void reopenRequested();

private:
    QLocalServer *m_server = nullptr;
};

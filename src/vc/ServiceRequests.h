#pragma once

#include <QStringList>

class AppDelegate;
class InstanceMessage;
class ToolBaseViewController;

// Paths the file manager hands to a tool (Finder services), here or through
// a later start of Moravel: the main window comes forward on the tool, which
// takes them. Nothing happens during a one-click scan or without home-folder
// access; during the start's recovery they wait for its end.
class ServiceRequests
{
public:
    explicit ServiceRequests(AppDelegate &shell)
        : m_shell(shell)
    { }

    void shred(const QStringList &paths);
    void largeAndOld(const QStringList &paths);
    void duplicates(const QStringList &paths);
    void uninstall(const QStringList &paths);
    // A message of a later start: a service, or just "come forward".
    void handle(const InstanceMessage &message);

private:
    // What every service does first; false when it must do nothing.
    bool prepare();
    // The service's tool, chosen and shown; null while services cannot run.
    ToolBaseViewController *tool(int id);

    AppDelegate &m_shell;
};

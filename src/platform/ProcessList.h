#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One running process as /proc shows it.
struct RunningProcess
{
    qint64 pid = 0;
    // The kernel's command name, completed from the executable's file name
    // when the kernel cut it short (it keeps 15 bytes).
    QString name;
    // The executable, when the process may be looked at (empty for kernel
    // threads and for other users' processes when we are not root).
    QString executablePath;
    uint uid = 0;
};

// The processes running on this machine, read from /proc. Never throws; an
// unreadable /proc gives an empty list and a console-log line.
class ProcessList
{
public:
    static QList<RunningProcess> processes();
    // One name per running process.
    static QStringList names();
    static bool isRunning(const QString &name);
    // Tests point this at a folder laid out like /proc; empty restores "/proc".
    static void setProcRoot(const QString &path);
    static QString procRoot();
};

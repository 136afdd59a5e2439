#pragma once

#include <functional>

#include <QList>
#include <QString>

// One running program of the current user.
struct RunningApplication
{
    qint64 pid = 0;
    // The bundle's name without ".app" when the program lives in one, else the process name.
    QString name;
    QString executablePath;
    // The executable's path up to its first folder ending in ".app"; empty when none.
    QString bundlePath;
    // "CFBundleIdentifier" of the bundle's Contents/Info.plist; empty when none.
    QString bundleIdentifier;
};

// The programs the current user runs (processes of our user id with an
// executable file), as the sheet of applications that must quit lists them.
class RunningApplications
{
public:
    static QList<RunningApplication> list();
    // Tests hand in the list list() answers; an empty function restores the real one.
    static void setProvider(std::function<QList<RunningApplication>()> provider);
    // The bundle folder of an executable path, or empty.
    static QString bundlePathOf(const QString &executablePath);
};

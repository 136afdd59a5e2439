#pragma once

#include <QString>
#include <QVariantMap>

// How Startup marks a launch agent switched off: "disable" appended as one
// more component to its program path, inside the agent's own file. Such an
// agent waits to be switched back on, so the startup list shows it as off
// and the junk scan never takes it for a broken one; both ask here, so they
// never disagree.
class SwitchedOffAgent
{
public:
    static const QString kMark; // "disable"

    // The program the startup list reads: the first of "ProgramArguments"
    // when there is one, else "Program".
    static QString listedProgram(const QVariantMap &agent);
    // Whether the program's last component holds the mark.
    static bool isMarked(const QString &program);
    static bool isSwitchedOff(const QVariantMap &agent) { return isMarked(listedProgram(agent)); }
    // The program with the mark added (a marked one stays as it is), and
    // without the mark Startup added (anything else stays as it is).
    static QString markedOff(const QString &program);
    static QString markedOn(const QString &program);
};

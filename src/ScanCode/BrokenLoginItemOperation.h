#pragma once

#include <QStringList>

#include "ScanCode/ScanOperation.h"

class LoginItem;

// The task of category 7: session login items whose target no longer
// resolves, and launch-agent property lists in the user's own launch folders
// whose program does not exist.
class BrokenLoginItemOperation : public ScanOperation
{
public:
    BrokenLoginItemOperation();

    void main() override;
    void scanBrokenLoginItems();

    // Home + "Library/LaunchAgents" and + "Library/LaunchDaemons".
    static QStringList getLoginItemPathes();
    static ScaneOuputObjectPtr convertLoginItemToScanOutputObj(const LoginItem &item);
    // The program a launch-agent dictionary starts; empty when it names none.
    // Through a starter (a shell, env, open) it is what the starter starts: a
    // shell's "-c" text gives its first word, a shell without it its script,
    // env its first command word; open stays itself. A leading "~" is the real
    // home, and a bare name is looked up in the standard program folders.
    // What cannot be told without running a shell (a builtin, an expansion)
    // leaves the shell as the program.
    static QString programOf(const QVariantMap &agent);
    // Whether the property list at the path names no program, or one (or a
    // starter) that does not exist; *program gets the program it names. A
    // file that cannot be read as a property list is not broken: nothing says
    // it does not work. It stays, with a console-log line. Nor is an agent
    // switched off in Startup (SwitchedOffAgent): it waits to go on again.
    static bool isBrokenAgent(const QString &path, QString *program = nullptr);
    // The clean's second look: still a regular file, and still broken.
    static bool isStillBrokenAgent(const QString &path);
};

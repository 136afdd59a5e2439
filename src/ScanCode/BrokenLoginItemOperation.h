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
    static QString programOf(const QVariantMap &agent);
    // Whether the property list at the path names no program or one that does
    // not exist; *program gets the program it names.
    static bool isBrokenAgent(const QString &path, QString *program = nullptr);
    // The clean's second look: still a regular file, and still broken.
    static bool isStillBrokenAgent(const QString &path);
};

#pragma once

#include <QString>

// The virus engine. For now only the naming of finding kinds, which the
// result item's sorts use.
class VirtualScan
{
public:
    // "Malware" when the name contains "Malware", else "Spyware" when it
    // contains "Expl", else "Virus"; letter case is ignored.
    static QString typeNameWithName(const QString &name);
};

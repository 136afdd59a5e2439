#pragma once

#include <QString>

// The machine's serial number for the usage report: the firmware's product
// serial when it can be read, else a fixed placeholder.
class HardwareSerial
{
public:
    static const QString PlaceholderSerial;

    static QString serialNumber();
    // Tests point this at a file of their own; empty restores the firmware's.
    static void setSourcePath(const QString &path);
    static QString sourcePath();
};

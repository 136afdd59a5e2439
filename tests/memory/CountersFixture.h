#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Folders laid out like /proc and /sys inside the test's temporary home, with
// the samplers pointed at them for the life of the object.
class CountersFixture
{
public:
    struct Interface
    {
        QByteArray name;
        quint64 received = 0;
        quint64 sent = 0;
        bool up = true;
    };
    struct Ticks
    {
        quint64 user = 0;
        quint64 nice = 0;
        quint64 system = 0;
        quint64 idle = 0;
    };

    CountersFixture();
    ~CountersFixture();

    QString procRoot() const;
    QString sysRoot() const;
    void writeMeminfo(const QByteArray &text) const;
    // An aggregate "cpu" line, then one "cpuN" line per entry.
    void writeStat(const QList<Ticks> &processors) const;
    // /proc/net/dev and each interface's /sys/class/net/<name>/flags.
    void writeInterfaces(const QList<Interface> &interfaces) const;
};

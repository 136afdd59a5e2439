/*
 * Keeps one stored switch per category and refuses the change that would leave none on. Each
 * accepted change is written to disk right away, and a failed write is only logged.
 */
#include "shell/ScanSwitches.h"

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"

ScanSwitches::ScanSwitches(const QStringList &keys, UserDefaults &defaults)
    : m_keys(keys)
    , m_defaults(defaults)
{ }

ScanSwitches::ScanSwitches(const QStringList &keys)
    : ScanSwitches(keys, UserDefaults::standard())
{ }

bool ScanSwitches::isOn(int index) const
{
    const QString k = key(index);
    return !m_defaults.contains(k) || m_defaults.boolForKey(k);
}

bool ScanSwitches::setOn(int index, bool on)
{
    if (index < 0 || index >= count())
        return false;
    if (!on) {
        bool anotherOn = false;
        // With three categories and only index 1 on, switching 1 off finds 0 and 2 off and is
        // refused. The search stops at the first other one that is on.
        for (int other = 0; other < count() && !anotherOn; ++other)
            anotherOn = other != index && isOn(other);
        if (!anotherOn)
            return false;
    }
    m_defaults.setBool(key(index), on);
    write();
    return true;
}

void ScanSwitches::selectAll()
{
    for (const QString &k : m_keys)
        m_defaults.setBool(k, true);
    write();
}

void ScanSwitches::write()
{
    if (!m_defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the scan switches to %1").arg(m_defaults.filePath()));
}

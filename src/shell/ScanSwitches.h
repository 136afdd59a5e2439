#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// The on/off switches of the scanned junk categories, one boolean user default
// per category keyed by the category's name in the interface language; an
// absent switch counts as on. At least one category stays on.
class ScanSwitches
{
public:
    // keys: one per category, in category order.
    ScanSwitches(const QStringList &keys, UserDefaults &defaults);
    explicit ScanSwitches(const QStringList &keys);

    int count() const { return int(m_keys.size()); }
    QString key(int index) const { return m_keys.value(index); }
    bool isOn(int index) const;
    // Stores the switch and writes the defaults. Switching off the last
    // category that is on is refused: nothing is stored and false comes back.
    bool setOn(int index, bool on);
    // Every category on.
    void selectAll();

private:
    void write();

    QStringList m_keys;
    UserDefaults &m_defaults;
};

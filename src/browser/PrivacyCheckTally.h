#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include "public/ScaneOuputObject.h"

// The checked and all leaves of one privacy module's list and of every group
// item in it (a day of history), kept as ticks change them: a tick, a count
// or a box's state never walks a day of a million visits. Ticks change the
// leaves' own flags, which are what the clean takes.
//
// Not locked: its owner holds its lock around every call. A list is counted
// once where it is made or changed (the scan's or the clean's worker); flags
// changed by anything but setCheck/setAll are not seen until it is counted
// again.
class PrivacyCheckTally
{
public:
    struct Counts
    {
        qint64 leaves = 0;
        qint64 checked = 0;
        // 0 when no leaf is checked (also for none at all), 2 when all are, 1 otherwise.
        int status() const { return checked == 0 ? 0 : (checked == leaves ? 2 : 1); }
        Counts &operator+=(const Counts &other)
        {
            leaves += other.leaves;
            checked += other.checked;
            return *this;
        }
    };

    PrivacyCheckTally() = default;
    // Counts the list once.
    explicit PrivacyCheckTally(const ScaneOuputObjectList &items);
    // The leaves below the items, by walking them: for items no tally holds.
    static Counts walk(const ScaneOuputObjectList &items);
    static Counts walk(const ScaneOuputObject &item);

    const Counts &total() const { return m_total; }
    // A leaf's own, a group's from the tally; a group it does not hold is walked.
    Counts countsOf(const ScaneOuputObject &item) const;
    // The item is one of the list's own items, or a group anywhere in it.
    bool holdsTop(const ScaneOuputObject *item) const { return m_tops.contains(item); }
    bool holdsGroup(const ScaneOuputObject *item) const { return m_groups.contains(item); }

    // Ticks or unticks the item and everything below it. `above` are its
    // groups, from the list's own item down, outermost first (empty for one
    // of the list's own items).
    void setCheck(const QList<const ScaneOuputObject *> &above, ScaneOuputObject &item, bool check);
    // Ticks or unticks every item of the list this tally counted.
    void setAll(const ScaneOuputObjectList &items, bool check);

private:
    Counts countDeep(const ScaneOuputObject &item);
    Counts setDeep(ScaneOuputObject &item, bool check);

    Counts m_total;
    QHash<const ScaneOuputObject *, Counts> m_groups;
    QSet<const ScaneOuputObject *> m_tops;
};

/*
 * Counts the leaves of an item tree once, then keeps the counts right as ticks change. setCheck
 * sets the flags below one item and carries the difference up to its groups and the total, while
 * setAll sets and counts the whole list anew. Groups are keyed by the items' addresses without
 * owning them, so a tally is good only while its items live.
 */
#include "browser/PrivacyCheckTally.h"

PrivacyCheckTally::PrivacyCheckTally(const ScaneOuputObjectList &items)
{
    m_tops.reserve(items.size());
    for (const ScaneOuputObjectPtr &item : items) {
        m_tops.insert(item.get());
        m_total += countDeep(*item);
    }
}

PrivacyCheckTally::Counts PrivacyCheckTally::walk(const ScaneOuputObjectList &items)
{
    Counts counts;
    for (const ScaneOuputObjectPtr &item : items)
        counts += walk(*item);
    return counts;
}

PrivacyCheckTally::Counts PrivacyCheckTally::walk(const ScaneOuputObject &item)
{
    if (!item.hasSubObjects())
        return {1, item.isCheck() ? 1 : 0};
    return walk(item.subObjects());
}

PrivacyCheckTally::Counts PrivacyCheckTally::countDeep(const ScaneOuputObject &item)
{
    if (!item.hasSubObjects())
        return {1, item.isCheck() ? 1 : 0};
    Counts counts;
    for (const ScaneOuputObjectPtr &child : item.subObjects())
        counts += countDeep(*child);
    m_groups.insert(&item, counts);
    return counts;
}

PrivacyCheckTally::Counts PrivacyCheckTally::countsOf(const ScaneOuputObject &item) const
{
    if (!item.hasSubObjects())
        return {1, item.isCheck() ? 1 : 0};
    const auto found = m_groups.constFind(&item);
    return found != m_groups.cend() ? *found : walk(item);
}

PrivacyCheckTally::Counts PrivacyCheckTally::setDeep(ScaneOuputObject &item, bool check)
{
    item.setIsCheck(check);
    if (!item.hasSubObjects())
        return {1, check ? 1 : 0};
    Counts counts;
    for (const ScaneOuputObjectPtr &child : item.subObjects())
        counts += setDeep(*child, check);
    // Only a group already counted is updated; one the tally does not hold is not added.
    const auto found = m_groups.find(&item);
    if (found != m_groups.end())
        *found = counts;
    return counts;
}

void PrivacyCheckTally::setCheck(const QList<const ScaneOuputObject *> &above, ScaneOuputObject &item, bool check)
{
    // Taken first, because setDeep overwrites the flags it counts. Ticking a group with 3 of 10
    // leaves checked gives a difference of 7, so a group above with 5 checked goes to 12.
    const qint64 before = countsOf(item).checked;
    const qint64 delta = setDeep(item, check).checked - before;
    for (const ScaneOuputObject *group : above) {
        const auto found = m_groups.find(group);
        if (found != m_groups.end())
            found->checked += delta;
    }
    m_total.checked += delta;
}

void PrivacyCheckTally::setAll(const ScaneOuputObjectList &items, bool check)
{
    Counts counts;
    for (const ScaneOuputObjectPtr &item : items)
        counts += setDeep(*item, check);
    // Replaces the total, so the items must be the whole list, not a part.
    m_total = counts;
}

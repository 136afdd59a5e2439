/*
 * Holds the parts of an adware item that depend on its finding list. Totals and check state are
 * worked out from a snapshot of that list, so the item's lock is not held while the findings are
 * asked. An item with no findings answers from its own fields.
 */
#include "Adware/Adware.h"

#include <algorithm>

AdwareList Adware::subObjects() const
{
    QMutexLocker locker(&m_lock);
    return m_subObjects;
}

void Adware::setSubObjects(const AdwareList &findings)
{
    QMutexLocker locker(&m_lock);
    m_subObjects = findings;
}

bool Adware::removeSubObjects(const AdwareList &findings)
{
    QMutexLocker locker(&m_lock);
    m_subObjects.removeIf([&findings](const AdwarePtr &finding) { return findings.contains(finding); });
    return m_subObjects.isEmpty();
}

qint64 Adware::allSize() const
{
    const AdwareList findings = subObjects();
    if (findings.isEmpty())
        return m_size;
    qint64 total = 0;
    for (const AdwarePtr &finding : findings)
        total += finding->size();
    return total;
}

void Adware::setCheck(bool check)
{
    const AdwareList findings = subObjects();
    if (findings.isEmpty()) {
        setIsCheck(check);
        return;
    }
    for (const AdwarePtr &finding : findings)
        finding->setIsCheck(check);
}

int Adware::checkStatus() const
{
    const AdwareList findings = subObjects();
    if (findings.isEmpty())
        return isCheck() ? 2 : 0;
    const auto checked = std::count_if(findings.begin(), findings.end(), [](const AdwarePtr &finding) { return finding->isCheck(); });
    if (checked == 0)
        return 0;
    // Of three findings, none checked gives 0, one or two give 1 and three give 2. An empty list
    // was answered above, so 2 here needs at least one finding.
    return checked == findings.size() ? 2 : 1;
}

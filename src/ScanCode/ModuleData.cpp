/*
 * Builds one row per category in the result store and sorts them, largest size first. The figures
 * are copied from the engine by recompute, which must run before compare, as that reads only the
 * stored numbers.
 */
#include "ScanCode/ModuleData.h"

#include "ScanCode/KypCleanManager.h"
#include "public/ItemSort.h"

void ModuleData::recompute(KypCleanManager &engine)
{
    m_sizeNoCheck = engine.totleSizeNoCheck(m_module);
    // The count ranks only rows without size: two rows of 10 bytes both hold 0 here and compare
    // equal.
    m_issueCountNoCheck = m_sizeNoCheck <= 0 ? engine.issueCountNoCheck(m_module) : 0;
}

int ModuleData::compare(const ModuleData &other) const
{
    if (m_sizeNoCheck != other.m_sizeNoCheck)
        return m_sizeNoCheck > other.m_sizeNoCheck ? -1 : 1;
    if (m_issueCountNoCheck != other.m_issueCountNoCheck)
        return m_issueCountNoCheck > other.m_issueCountNoCheck ? -1 : 1;
    return 0;
}

QList<ModuleData> ModuleData::rows(KypCleanManager &engine)
{
    QList<ModuleData> rows;
    for (int module : engine.discData().keys()) {
        ModuleData row(module);
        row.recompute(engine);
        rows.append(row);
    }
    ItemSort::sort(rows, [](const ModuleData &a, const ModuleData &b) { return a.compare(b) < 0; });
    return rows;
}

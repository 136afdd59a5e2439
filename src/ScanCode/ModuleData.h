#pragma once

#include <QList>
#include <QtGlobal>

class KypCleanManager;

// One row of the junk category list: a category and its totals over all of
// its items, checked or not. The item count is only filled for a category
// whose items add up to no bytes, where it is shown instead of a size.
class ModuleData
{
public:
    ModuleData() = default;
    explicit ModuleData(int module)
        : m_module(module)
    { }

    int module() const { return m_module; }
    qint64 sizeNoCheck() const { return m_sizeNoCheck; }
    void setSizeNoCheck(qint64 size) { m_sizeNoCheck = size; }
    qint64 issueCountNoCheck() const { return m_issueCountNoCheck; }
    void setIssueCountNoCheck(qint64 count) { m_issueCountNoCheck = count; }

    // Fills the totals from the engine's current results.
    void recompute(KypCleanManager &engine);

    // -1 when this row goes first: the larger size, then the larger item
    // count; 0 when the two rank alike.
    int compare(const ModuleData &other) const;

    // One row per category of the engine's results, largest first; rows that
    // rank alike keep the results' order.
    static QList<ModuleData> rows(KypCleanManager &engine);

private:
    int m_module = 0;
    qint64 m_sizeNoCheck = 0;
    qint64 m_issueCountNoCheck = 0;
};

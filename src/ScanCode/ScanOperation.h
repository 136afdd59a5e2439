#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <atomic>

#include "public/ScaneOuputObject.h"

class ScanOperationDelegate;

// One task of a junk scan, run on the scanner's operation queue. Its work runs
// only when it was not cancelled before it began; while it runs it polls the
// cancellation and ends with what it has. The delegate (not owned) receives
// the result. Tasks of the silent engine instance post no notifications.
class ScanOperation
{
public:
    explicit ScanOperation(int module);
    virtual ~ScanOperation() = default;
    ScanOperation(const ScanOperation &) = delete;
    ScanOperation &operator=(const ScanOperation &) = delete;

    // Runs main() unless the task has been cancelled.
    void start();
    virtual void main() = 0;

    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    int module() const { return m_module; }
    ScanOperationDelegate *delegate() const { return m_delegate; }
    void setDelegate(ScanOperationDelegate *delegate) { m_delegate = delegate; }
    bool isMenu() const { return m_isMenu; }
    void setIsMenu(bool isMenu) { m_isMenu = isMenu; }

    // The user default "SystemIgnoreList": full paths compared exactly.
    static QSet<QString> readIgnoreList();

protected:
    const std::atomic<bool> *cancelFlag() const { return &m_cancelled; }
    // Posts on the main thread, never for the silent instance.
    void postOnMain(const QString &name, const QVariant &object) const;
    // "system_scan_size_not" with {"module", "size"}.
    void postSize(qint64 size) const;
    // Hands the list to the delegate under this task's category.
    void report(const ScaneOuputObjectList &items);

private:
    const int m_module;
    std::atomic<bool> m_cancelled{false};
    ScanOperationDelegate *m_delegate = nullptr;
    bool m_isMenu = false;
};

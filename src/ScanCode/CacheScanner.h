#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <array>
#include <atomic>
#include <memory>

#include "ScanCode/ScanInputObject.h"
#include "ScanCode/ScanOperationDelegate.h"
#include "platform/OperationQueue.h"

class ScanOperation;

// The machinery under one system-junk scan: one task per category, run at
// most three at a time on the scanner's own queue, each task's list filed in
// the result store under its category.
class CacheScanner : public ScanOperationDelegate
{
public:
    // Category number -> that category's items, in ascending category order.
    using Store = QMap<int, ScaneOuputObjectList>;
    static constexpr int kWidth = 3;
    static constexpr int kModuleCount = 21;

    CacheScanner();
    ~CacheScanner() override;
    CacheScanner(const CacheScanner &) = delete;
    CacheScanner &operator=(const CacheScanner &) = delete;

    void addFileScanTask(const QList<ScanInputObject> &roots, int module);
    void addMailFileScanTask(const QList<ScanInputObject> &roots, int module);
    void addiPhotoScanTask(const QString &libraryPath);
    void addBrokenLoginItemScanTask();
    // Hands over a task as it is (the add...Task calls set delegate and isMenu first).
    void addOperation(const std::shared_ptr<ScanOperation> &operation);
    // The tasks handed over since the last run, in order.
    QList<std::shared_ptr<ScanOperation>> operations() const;

    // Forgets an earlier stop; called when a scan is asked for, on the asking
    // thread, so that a stop pressed at any moment after that ends the run.
    void prepare() { m_stop = false; }
    // Runs every handed-over task and waits for them. True once they ran (also
    // when stopped meanwhile); false when a stop came since prepare(). A call
    // while a run is going returns true at once.
    bool start();
    // Cancels the run: tasks not yet begun never run, running ones report
    // what they have.
    void stop();
    bool scanning() const { return m_scanning.load(); }

    void finishScan(const ScaneOuputObjectList &items, int module) override;
    // Whether the category's task reported before any stop.
    bool bScanFinsh(int module) const;

    // Empties the result store; does nothing while a run is going.
    void createEmptyData();
    // The live store. Written only while a run is going, under the scanner's lock.
    Store &data() { return m_data; }

    bool isMenu() const { return m_isMenu; }
    void setIsMenu(bool isMenu) { m_isMenu = isMenu; }
    int maxConcurrentOperationCount() const { return m_queue.maxConcurrentOperationCount(); }

private:
    mutable QMutex m_lock;
    OperationQueue m_queue{kWidth};
    QList<std::shared_ptr<ScanOperation>> m_operations;
    QList<std::shared_ptr<ScanOperation>> m_running;
    std::array<std::atomic<bool>, kModuleCount> m_finish{};
    Store m_data;
    bool m_isMenu = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_scanning{false};
};

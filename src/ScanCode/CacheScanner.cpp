/*
 * Runs one batch of scan tasks and files what they report. The add calls build a task, make this
 * object its delegate and append it to m_operations; start() moves that list to m_running, queues
 * it and blocks until the queue is empty. Each task reports through finishScan(), which stores its
 * list by category. m_lock guards the lists and the store, while the stop and scanning flags are
 * atomics that other threads may read without it.
 */
#include "ScanCode/CacheScanner.h"

#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/MailScanFileOperation.h"
#include "ScanCode/ScaniPhotoOperation.h"
#include "platform/NotificationCenter.h"
#include "uninstaller/SearchApplications.h"

CacheScanner::CacheScanner() = default;

CacheScanner::~CacheScanner()
{
    // Tasks report to this object as their delegate, so it must not go away while one is still
    // queued or running.
    m_queue.waitUntilAllOperationsAreFinished();
}

void CacheScanner::addFileScanTask(const QList<ScanInputObject> &roots, int module)
{
    auto operation = std::make_shared<ScanFileOperation>(roots, module);
    operation->setDelegate(this);
    operation->setIsMenu(m_isMenu);
    addOperation(operation);
}

void CacheScanner::addMailFileScanTask(const QList<ScanInputObject> &roots, int module)
{
    auto operation = std::make_shared<MailScanFileOperation>(roots, module);
    operation->setDelegate(this);
    operation->setIsMenu(m_isMenu);
    addOperation(operation);
}

void CacheScanner::addiPhotoScanTask(const QString &libraryPath)
{
    auto operation = std::make_shared<ScaniPhotoOperation>(libraryPath);
    operation->setDelegate(this);
    addOperation(operation);
}

void CacheScanner::addBrokenLoginItemScanTask()
{
    auto operation = std::make_shared<BrokenLoginItemOperation>();
    operation->setDelegate(this);
    operation->setIsMenu(m_isMenu);
    addOperation(operation);
}

void CacheScanner::addOperation(const std::shared_ptr<ScanOperation> &operation)
{
    QMutexLocker locker(&m_lock);
    m_operations.append(operation);
}

QList<std::shared_ptr<ScanOperation>> CacheScanner::operations() const
{
    QMutexLocker locker(&m_lock);
    return m_operations;
}

bool CacheScanner::start()
{
    QList<std::shared_ptr<ScanOperation>> batch;
    bool handed = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_scanning.load())
            return true;
        m_scanning = true;
        for (std::atomic<bool> &flag : m_finish)
            flag = false;
        m_data.clear();
        // From here on a stop cancels this batch; a stop since prepare() runs nothing.
        if (!m_stop) {
            // The flag is tested and m_running filled under one lock: stop() either set m_stop
            // earlier and nothing runs, or finds the batch in m_running and cancels it.
            batch = m_operations;
            m_running = batch;
            handed = true;
        }
    }
    if (handed) {
        for (const std::shared_ptr<ScanOperation> &operation : std::as_const(batch))
            m_queue.addOperation([operation] { operation->start(); });
        // The wait happens with m_lock released, because finishScan() and stop() take it while
        // tasks run.
        m_queue.waitUntilAllOperationsAreFinished();
    }
    QMutexLocker locker(&m_lock);
    m_operations.clear();
    m_running.clear();
    m_scanning = false;
    return handed;
}

void CacheScanner::stop()
{
    m_stop = true;
    SearchApplications::shareSearchApplications()->stopWait();
    QMutexLocker locker(&m_lock);
    for (const std::shared_ptr<ScanOperation> &operation : std::as_const(m_running))
        operation->cancel();
}

void CacheScanner::finishScan(const ScaneOuputObjectList &items, int module)
{
    {
        QMutexLocker locker(&m_lock);
        // After a stop the list is still stored, but the category does not count as finished since
        // it may be partial.
        if (!m_stop && module >= 0 && module < kModuleCount)
            m_finish[module] = true;
        m_data.insert(module, items);
    }
    if (!m_isMenu)
        NotificationCenter::defaultCenter().postOnMain(QStringLiteral("scanModuleFinish"), module);
}

bool CacheScanner::bScanFinsh(int module) const
{
    if (module < 0 || module >= kModuleCount)
        return false;
    return m_finish[module].load();
}

void CacheScanner::createEmptyData()
{
    QMutexLocker locker(&m_lock);
    if (!m_scanning.load())
        m_data.clear();
}

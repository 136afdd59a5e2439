/*
 * Test doubles for the engines, delay and listener of the one-click scan, which let its worker run
 * without real scans or waits. The engines answer from arrays indexed by module, 0 to 4, and log
 * commands in order as text such as "scan 2". Hooks let a test hold or observe a scan or clean
 * while the log stays readable from another thread under a mutex. The delay notes each request and
 * returns at once.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>

#include "one-click/OneScanDelay.h"
#include "one-click/OneScanEngines.h"
#include "one-click/OneScanWorkerListener.h"
#include "public/CleanData.h"

// Engines that write down what the one-click scan asks of them and answer
// with measures the test sets. Thread-safe enough for one worker.
class RecordingEngines : public OneScanEngines
{
public:
    // Counts down instead of watching real work: with busyPolls at 2, the answers are true, true,
    // then false. The counter is mutable because the interface makes this call const.
    bool isScanning() const override
    {
        if (busyPolls.load() <= 0)
            return false;
        --busyPolls;
        return true;
    }
    bool isBusy() const override { return busy.load(); }
    void stopScanWithOne() override { record("stopScanWithOne"); }
    void scan(int module, const QStringList &folders) override
    {
        // Comes before the lock below because record() takes the same mutex, which is not
        // recursive.
        record(QStringLiteral("scan %1").arg(module));
        QMutexLocker locker(&m_lock);
        lastFolders[size_t(module)] = folders;
        // Let go before the hook, which may block for as long as a test wants; calls() and
        // folders() need this mutex and would block with it.
        locker.unlock();
        if (onScan)
            onScan(module);
    }
    void createEmptyData(int module) override { record(QStringLiteral("empty %1").arg(module)); }
    void stop(int module) override { record(QStringLiteral("stop %1").arg(module)); }
    qint64 checkedMeasure(int module) const override { return checked[size_t(module)]; }
    qint64 allMeasure(int module) const override { return all[size_t(module)]; }
    CleanDataList createCleanData(int module) override
    {
        record(QStringLiteral("cleanData %1").arg(module));
        if (checked[size_t(module)] <= 0)
            return {};
        CleanDataPtr line = CleanData::create();
        line->setModuleName(QStringLiteral("module %1").arg(module));
        line->setPath(QStringLiteral("/line/%1").arg(module));
        line->setFinish(true);
        return {line};
    }
    qint64 clean(int module) override
    {
        // Runs before the log entry, the reverse of scan(): a clean held in the hook is not in
        // calls() yet.
        if (onClean)
            onClean(module);
        record(QStringLiteral("clean %1").arg(module));
        // With 12,000,000 checked of 30,000,000, clean returns 12,000,000 and leaves 18,000,000 in
        // all. Module 4 reports 0 and keeps its total, though its checked count still drops to 0.
        const qint64 removed = module == 4 ? 0 : checked[size_t(module)];
        checked[size_t(module)] = 0;
        all[size_t(module)] -= removed;
        return removed;
    }

    QStringList calls() const
    {
        QMutexLocker locker(&m_lock);
        return m_calls;
    }
    QStringList folders(int module) const
    {
        QMutexLocker locker(&m_lock);
        return lastFolders[size_t(module)];
    }

    std::array<qint64, 5> checked{};
    std::array<qint64, 5> all{};
    mutable std::atomic<int> busyPolls{0};
    // A tool screen's own scan or clean, as isBusy() reports it.
    std::atomic<bool> busy{false};
    std::function<void(int)> onScan;
    std::function<void(int)> onClean;

private:
    void record(const QString &call)
    {
        QMutexLocker locker(&m_lock);
        m_calls << call;
    }

    mutable QMutex m_lock;
    QStringList m_calls;
    std::array<QStringList, 5> lastFolders;
};

// No pauses; what the worker asked to sleep is written down.
class RecordingDelay : public OneScanDelay
{
public:
    int pause(int milliseconds) const override
    {
        QMutexLocker locker(&m_lock);
        pauses << milliseconds;
        return 0;
    }
    // The flag is ignored, as there is no wait for it to cut short.
    void sleep(int milliseconds, const std::atomic<bool> *) override
    {
        QMutexLocker locker(&m_lock);
        sleeps << milliseconds;
    }
    QList<int> sleepsSeen() const
    {
        QMutexLocker locker(&m_lock);
        return sleeps;
    }
    QList<int> pausesSeen() const
    {
        QMutexLocker locker(&m_lock);
        return pauses;
    }

private:
    mutable QMutex m_lock;
    mutable QList<int> pauses;
    QList<int> sleeps;
};

// Keeps its notes without a lock, so read them on the thread that makes the calls or once that
// thread is done.
class RecordingListener : public OneScanWorkerListener
{
public:
    void setBar(float speed, float target) override { bars << std::make_pair(speed, target); }
    void showModule(int module, int afterMilliseconds) override { shown << std::make_pair(module, afterMilliseconds); }
    void adwareScanReturned() override { ++adwareReturns; }
    void scanReturned() override { ++ends; }

    QList<std::pair<float, float>> bars;
    QList<std::pair<int, int>> shown;
    int adwareReturns = 0;
    int ends = 0;
};

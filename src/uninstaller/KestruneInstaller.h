#pragma once

#include <QMutex>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "uninstaller/AppItem.h"

class QTimer;
class KestruneNotice;
class UninstallApp;

// The Trash watcher: while installed, a 1 s timer on the main thread sends
// each tick one check of the Trash to the global queue; when an application
// arrived, the same block gathers the leftovers of every application in the
// Trash and the notice offers them. "Clean" removes them at once.
//
// Threads: install, uninstall, the ticks, presenting and closing run on the
// main thread; checks and gatherings on the global queue, one at a time
// (scaning, set and tested as one step); onClean on the caller's worker.
// Ticks do nothing while a removal runs or its notice is still up
// (isCleaning). The offered records are replaced as a whole.
class KestruneInstaller : public QObject
{
    Q_OBJECT
public:
    // The shared watcher, made on the first call and kept for the process.
    static KestruneInstaller *shareKestrune();

    // The delays, in milliseconds; tests shorten them.
    struct Timing
    {
        int tick = 1000;
        // From the notice's creation to bringing it to the front.
        int orderFront = 500;
        // From presenting a notice to closing it.
        int noticeLife = 60000;
        // From the end of a removal to closing the notice.
        int afterClean = 3000;
        // From the slide out to closing the window.
        int slideOut = 500;
    };

    explicit KestruneInstaller(UninstallApp *engine, QObject *parent = nullptr);
    // Waits for a check still running on a worker.
    ~KestruneInstaller() override;

    // Makes the notice window on the first notice; the shell installs it.
    using NoticeFactory = std::function<KestruneNotice *()>;
    void setNoticeFactory(NoticeFactory factory);
    void setTiming(const Timing &timing) { m_timing = timing; }

    // Starts watching unless already watching: the timer, and the engine
    // remembers what the Trash holds now.
    void install();
    // Stops the ticks; a check under way completes and a notice on screen
    // stays until it is closed.
    void uninstall();
    bool isInstalled() const { return m_timer != nullptr; }

    // Removes the offered leftovers at once (blocking; called on a worker)
    // and closes the notice a little later. The bytes really removed.
    qint64 onClean();
    // The same for the records the notice shows, so that a gathering that
    // ended meanwhile adds nothing the user has not seen.
    qint64 onClean(const AppItemList &offered);
    // Slides the notice out and closes it.
    void coloseWindows();

    // One tick of the timer.
    void fileMonitor();
    // Gathers and presents; on the tick's worker.
    void handleNewApp();
    void noticeWindowClose();
    // Offers the records in the notice, made on first use (main thread).
    void presentNotice(const AppItemList &records, qint64 total);

    bool isCleaning() const { return m_isCleaning.load(); }
    bool scaning() const { return m_scaning.load(); }
    // The records whose rows the notice offers.
    AppItemList removeObjs() const;
    KestruneNotice *noticeWC() const { return m_notice; }
    UninstallApp *engine() const { return m_engine; }

private:
    void check();
    // Delayed and queued calls run only while this installer still exists.
    void afterOnMain(int milliseconds, std::function<void()> block);

    UninstallApp *m_engine;
    NoticeFactory m_factory;
    Timing m_timing;
    QTimer *m_timer = nullptr;
    KestruneNotice *m_notice = nullptr;
    std::atomic<bool> m_isCleaning{false};
    std::atomic<bool> m_scaning{false};
    mutable QMutex m_lock;
    AppItemList m_removeObjs;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::atomic<int> m_checks{0};
};

/*
 * Watches for newly trashed applications and offers to remove their leftovers. A timer sends
 * checks to a background queue; when the engine reports a change, the check collects records and
 * passes them to the main thread for the notice. m_scaning stays set from the start of a check
 * until the notice is shown or the round is given up, so rounds do not overlap. m_isCleaning holds
 * back new checks during a removal, and m_lock guards the offered records, which both sides use.
 */
#include "uninstaller/KestruneInstaller.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/SharedInstance.h"
#include "uninstaller/KestruneNotice.h"
#include "uninstaller/UninstallApp.h"

KestruneInstaller *KestruneInstaller::shareKestrune()
{
    static SharedInstance<KestruneInstaller> shared([] { return new KestruneInstaller(UninstallApp::shareUninstallApp()); });
    return shared.get();
}

KestruneInstaller::KestruneInstaller(UninstallApp *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    // The timer and the delayed calls belong to the main thread, whoever asks first.
    if (!parent && QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
}

KestruneInstaller::~KestruneInstaller()
{
    // The order matters: stopping the timer prevents new checks, dropping m_life turns pending
    // delayed blocks into no-ops, and then the wait, at most ten seconds, lets dispatched checks
    // finish with this object.
    uninstall();
    m_life.reset();
    QDeadlineTimer deadline(10000);
    while (m_checks.load() > 0 && !deadline.hasExpired())
        QThread::msleep(5);
    if (m_checks.load() > 0)
        ConsoleLog::log(QStringLiteral("Trash watcher: a check still runs while the watcher goes away"));
}

void KestruneInstaller::afterOnMain(int milliseconds, std::function<void()> block)
{
    std::weak_ptr<int> life = m_life;
    Dispatch::after(milliseconds, [life, block = std::move(block)] {
        // The block may capture a plain `this`, because it is dropped once the destructor has
        // reset m_life.
        if (life.lock())
            block();
    });
}

void KestruneInstaller::setNoticeFactory(NoticeFactory factory)
{
    // An existing notice stays in use; the factory is asked when presentNotice finds none.
    m_factory = std::move(factory);
}

void KestruneInstaller::install()
{
    if (m_timer)
        return;
    // The timer is a child of this object, so install must be called on the thread this object
    // lives in.
    m_timer = new QTimer(this);
    m_timer->setInterval(m_timing.tick);
    connect(m_timer, &QTimer::timeout, this, &KestruneInstaller::fileMonitor);
    m_timer->start();
    m_engine->initData();
}

void KestruneInstaller::uninstall()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deletion is left to the event loop, so this can be called while the timer's own signal is
    // being handled. The null pointer then lets install start again.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void KestruneInstaller::fileMonitor()
{
    if (m_isCleaning.load())
        return;
    // Raised before dispatching, so the destructor also waits for a check that is queued but has
    // not begun.
    m_checks.fetch_add(1);
    Dispatch::async([this] {
        check();
        m_checks.fetch_sub(1);
    });
}

void KestruneInstaller::check()
{
    // exchange tests and claims in one step; a tick that falls into a long scan finds true and
    // leaves. From here on, each way out must clear the flag, or no later check would run.
    if (m_scaning.exchange(true))
        return;
    if (!m_engine->chechNewApp()) {
        m_scaning.store(false);
        return;
    }
    handleNewApp();
}

void KestruneInstaller::handleNewApp()
{
    m_engine->searchAllCompareAppInfos();
    const AppItemList records = m_engine->scanTrashApps();
    {
        QMutexLocker locker(&m_lock);
        // Stored even when empty, so that an earlier offer cannot be cleaned after the trash has
        // changed.
        m_removeObjs = records;
    }
    if (records.isEmpty()) {
        m_scaning.store(false);
        return;
    }
    qint64 total = UninstallApp::totalSize(records);
    // The notice is never given a total of zero, even when the records add up to none.
    if (total == 0)
        total = 10000;
    // m_scaning stays set here; presentNotice clears it on the main thread.
    afterOnMain(0, [this, records, total] { presentNotice(records, total); });
}

void KestruneInstaller::presentNotice(const AppItemList &records, qint64 total)
{
    // The notice is made once and reused for later rounds.
    if (!m_notice && m_factory) {
        m_notice = m_factory();
        afterOnMain(m_timing.orderFront, [this] {
            if (m_notice)
                m_notice->orderFront();
        });
    }
    if (!m_notice) {
        ConsoleLog::log(QStringLiteral("Trash watcher: no notice window to offer the leftovers in"));
        m_scaning.store(false);
        return;
    }
    m_notice->present(records, total);
    // A removal under way closes the notice itself when it ends.
    afterOnMain(m_timing.noticeLife, [this] {
        if (!m_isCleaning.load())
            coloseWindows();
    });
    // The next check may start while this notice is still on screen.
    m_scaning.store(false);
}

AppItemList KestruneInstaller::removeObjs() const
{
    QMutexLocker locker(&m_lock);
    return m_removeObjs;
}

qint64 KestruneInstaller::onClean()
{
    AppItemList records;
    {
        QMutexLocker locker(&m_lock);
        // The list is copied and the lock released before the other onClean, which locks the same
        // mutex.
        records = m_removeObjs;
    }
    return onClean(records);
}

qint64 KestruneInstaller::onClean(const AppItemList &offered)
{
    // Set before the removal starts, so that neither a tick nor the notice's lifetime timer
    // interferes with it.
    m_isCleaning.store(true);
    {
        QMutexLocker locker(&m_lock);
        // Emptying the offer means a second onClean() without arguments passes an empty list.
        m_removeObjs.clear();
    }
    const qint64 removed = m_engine->removeAppItem(offered);
    // m_isCleaning stays set through this delay, so checks resume when coloseWindows runs, not
    // when the removal returns.
    afterOnMain(m_timing.afterClean, [this] { coloseWindows(); });
    return removed;
}

void KestruneInstaller::coloseWindows()
{
    // Cleared before the notice is tested, so checks resume even when there is no notice.
    m_isCleaning.store(false);
    if (!m_notice)
        return;
    m_notice->slideOut();
    afterOnMain(m_timing.slideOut, [this] { noticeWindowClose(); });
}

void KestruneInstaller::noticeWindowClose()
{
    if (m_notice)
        m_notice->closeNotice();
}

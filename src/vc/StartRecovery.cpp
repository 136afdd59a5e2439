/*
 * Runs PrivateNames::recoverAll on a worker thread and brings its result back to this object's
 * thread. m_thread doubles as the running flag: begin sets it, and finish clears it before calling
 * anything that waited, so such code sees running() false. The worker fills m_recovery, which
 * finish reads only after wait(). A waiting quit comes before the notice and the waiting blocks,
 * and then neither follows.
 */
#include "vc/StartRecovery.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <utility>

#include "vc/QuitWhileWorking.h"
#include "vc/window/FinishingWorkPanel.h"
#include "vc/window/MainWindow.h"

namespace {

std::function<void()> g_beforeForTests;

// Anything in the journal's folder but the records kept aside (which are never looked at again).
bool hasRecords()
{
    // Hidden and system entries count as records too. A folder that does not exist gives an empty
    // list, so no thread is started for it.
    const QStringList names = QDir(PrivateNames::folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return std::any_of(names.cbegin(), names.cend(), [](const QString &name) { return name != QLatin1String("kept"); });
}

} // namespace

StartRecovery::StartRecovery(QObject *parent)
    : QObject(parent)
{ }

StartRecovery::~StartRecovery()
{
    if (m_thread) {
        // Deleting a QThread that is still running aborts the process, and the worker also writes
        // to a member of this object.
        m_thread->wait();
        delete m_thread;
    }
    delete m_panel.data();
}

void StartRecovery::setBeforeForTests(std::function<void()> before)
{
    g_beforeForTests = std::move(before);
}

void StartRecovery::begin(MainWindow *window, bool overPages)
{
    if (m_thread || !QuitWhileWorking::journalUsable(window))
        return;
    // A journal with no record (most starts) has nothing to wait for.
    if (!hasRecords()) {
        QuitWhileWorking::tellRecovered(window, PrivateNames::recoverAll());
        return;
    }
    m_window = window;
    m_panel = new FinishingWorkPanel;
    if (overPages && window)
        window->setOverlay(m_panel);
    // The hook is copied here so that the worker does not read the global while a test may be
    // changing it.
    const std::function<void()> before = g_beforeForTests;
    m_thread = QThread::create([this, before] {
        if (before)
            before();
        m_recovery = PrivateNames::recoverAll();
    });
    m_thread->setObjectName(QStringLiteral("start recovery"));
    // Emitted on the recovery's thread, received on this one.
    connect(m_thread, &QThread::finished, this, &StartRecovery::finish, Qt::QueuedConnection);
    m_thread->start();
}

FinishingWorkPanel *StartRecovery::panel() const
{
    return m_thread ? m_panel.data() : nullptr;
}

void StartRecovery::whenDone(std::function<void()> block)
{
    if (m_thread)
        m_waiting.append(std::move(block));
    else
        block();
}

bool StartRecovery::deferQuit(std::function<void()> quit)
{
    if (!m_thread)
        return false;
    m_quit = std::move(quit);
    return true;
}

void StartRecovery::finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Another overlay may have replaced the panel meanwhile; that one stays.
    if (m_window && m_window->overlay() == m_panel.data())
        m_window->removeOverlay();
    delete m_panel.data();
    if (m_quit) {
        // m_quit is emptied before the call, so the quit cannot be run twice.
        std::exchange(m_quit, {})();
        return;
    }
    QuitWhileWorking::tellRecovered(m_window.data(), m_recovery);
    // A block may ask for another; each runs once.
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const std::function<void()> &block : waiting)
        block();
}

/*
 * Turns a termination signal into an orderly quit on the main thread. The handler records the
 * signal and writes a byte to a pipe; the notifier on its read end starts a timer that polls the
 * act counters until waitsFor() says no, then calls the quit function. Working threads meet this
 * through the shared atomics: Act and HandedWork raise the counters, and stopsWork() tells them to
 * stop.
 */
#include "platform/QuitSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"

namespace {

std::atomic<bool> g_received{false};
std::atomic<int> g_signal{0};
std::atomic<int> g_acts{0};
// Of g_acts, those of Span::Overwrite.
std::atomic<int> g_overwrites{0};
std::atomic<bool> g_cutShort{false};
// The allowed acts this thread holds: one begun inside them is part of them.
thread_local int t_allowedActs = 0;
int g_wake[2] = {-1, -1};

// Only what is safe in a signal handler: atomics and write(2).
void onSignal(int number)
{
    // write() may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    g_signal.store(number);
    // Set after the number, so whoever sees the flag also finds the signal that raised it.
    g_received.store(true);
    const char byte = 1;
    // The pipe does not block: when it is full the byte is lost, which is harmless because unread
    // bytes already wake the notifier.
    if (g_wake[1] >= 0) [[maybe_unused]]
        const ssize_t n = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

void waitForActsThenQuit(const std::function<void()> &quit)
{
    ConsoleLog::log(QStringLiteral("Moravel was asked to quit (signal %1): its work stops and it quits").arg(g_signal.load()));
    // Polling keeps the event loop running while acts on other threads finish.
    auto *timer = new QTimer(QCoreApplication::instance());
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, quit] {
        if (QuitSignal::waitsFor(waited->elapsed()))
            return;
        const int overwrites = g_overwrites.load();
        const int others = g_acts.load() - overwrites;
        if (others > 0)
            ConsoleLog::log(QStringLiteral("%1 removals did not end in time; the next start puts their items back").arg(others));
        if (overwrites > 0)
            ConsoleLog::log(QStringLiteral("A shred did not end in time: a file it was writing over may stay under its name, "
                                           "overwritten in part"));
        // Stopped before quit() so no further tick can use the deleted clock; deleteLater() keeps
        // this lambda and its captured quit alive until the call returns.
        timer->stop();
        delete waited;
        timer->deleteLater();
        quit();
    });
    timer->start(20);
}

} // namespace

void QuitSignal::install(std::function<void()> quit)
{
    // A pipe that already exists means a second call, which is refused before it could replace the
    // descriptors the handler writes to.
    if (g_wake[0] >= 0 || ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ConsoleLog::log(QStringLiteral("Cannot watch for the quit signals"));
        return;
    }
    auto *notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, quit] {
        char bytes[16];
        // Reads until the non-blocking pipe is empty.
        while (::read(g_wake[0], bytes, sizeof bytes) > 0) { }
        // One quit, however many signals follow.
        notifier->setEnabled(false);
        waitForActsThenQuit(quit);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

bool QuitSignal::received()
{
    return g_received.load();
}

bool QuitSignal::stopsWork()
{
    if (!g_received.load())
        return false;
    // Set by the asking itself, so callers should ask only where a true answer makes them stop;
    // received() asks without leaving this mark.
    g_cutShort.store(true);
    return true;
}

bool QuitSignal::workCutShort()
{
    return g_cutShort.load();
}

QuitSignal::Act::Act(Span span)
    : m_span(span)
{
    // Counted first, then the flag read: the quit either sees this act or
    // the act sees the flag.
    if (span == Span::Overwrite)
        g_overwrites.fetch_add(1);
    g_acts.fetch_add(1);
    // Inside an allowed act stopsWork() is not even asked, so a nested act does not mark the work
    // as cut short. A refused act still counts in g_acts until it is destroyed.
    m_allowed = t_allowedActs > 0 || !stopsWork();
    if (m_allowed)
        ++t_allowedActs;
}

QuitSignal::Act::~Act()
{
    // Must mirror the constructor: a refused act added nothing to this thread's depth.
    if (m_allowed)
        --t_allowedActs;
    g_acts.fetch_sub(1);
    if (m_span == Span::Overwrite)
        g_overwrites.fetch_sub(1);
}

QuitSignal::HandedWork::HandedWork()
{
    g_acts.fetch_add(1);
}

QuitSignal::HandedWork::~HandedWork()
{
    g_acts.fetch_sub(1);
}

int QuitSignal::actsUnderWay()
{
    return g_acts.load();
}

bool QuitSignal::waitsFor(qint64 waitedMs)
{
    // An overwrite is in both counters and its limit applies to everything under way. At 15000 ms
    // one overwrite still holds the quit, while ordinary acts alone no longer do.
    if (g_overwrites.load() > 0)
        return waitedMs < kOverwriteGraceMs;
    return g_acts.load() > 0 && waitedMs < kGraceMs;
}

void QuitSignal::receiveForTests()
{
    g_signal.store(SIGTERM);
    g_received.store(true);
}

void QuitSignal::forgetForTests()
{
    // The act counters stay as they are, since living Act and HandedWork objects will still
    // subtract themselves.
    g_received.store(false);
    g_cutShort.store(false);
    g_signal.store(0);
}

#pragma once

#include <QtGlobal>
#include <functional>

// SIGTERM (what a logout sends), SIGINT and SIGHUP are a Stop and a quit.
// The handler only sets a flag and wakes the main thread: from then on every
// removal ends between two entries (FileRemover::stopRequested) and no new
// act on an item begins; an act under way finishes or gives the item its name
// back. Once none is under way (or after a grace of ten seconds, the record
// of private names covers the rest) `quit` runs on the main thread. An
// overwrite cannot be given back, so the quit waits longer for one begun.
class QuitSignal
{
public:
    static constexpr int kGraceMs = 10000;
    static constexpr int kOverwriteGraceMs = 60000;

    // Needs the application object; call once, on the main thread.
    static void install(std::function<void()> quit);
    // Whether one of the signals came.
    static bool received();
    // received(), for work that stops there when it is true: that work was
    // cut short (workCutShort).
    static bool stopsWork();
    // Whether a signal stopped some work or refused an act, so that a clean
    // ending now did not run to its end.
    static bool workCutShort();

    // Held around one act on an item (hide, check, act, name back). An act
    // asked for once a signal came is refused: allowed() is false. An act
    // begun inside an allowed one on the same thread is part of it, and is
    // allowed too: an act under way finishes.
    class Act
    {
    public:
        // How long a quit waits for the act: the grace, or, for an act that
        // destroys bytes in place and cannot be undone, the overwrite's grace.
        enum class Span { Grace, Overwrite };
        explicit Act(Span span = Span::Grace);
        ~Act();
        Act(const Act &) = delete;
        Act &operator=(const Act &) = delete;
        bool allowed() const { return m_allowed; }

    private:
        bool m_allowed;
        Span m_span;
    };
    // Work handed to another thread, held from the hand-over until it ends:
    // a quit waits for it as for an act. Tied to no thread, so it may end on
    // another one, and never refused.
    class HandedWork
    {
    public:
        HandedWork();
        ~HandedWork();
        HandedWork(const HandedWork &) = delete;
        HandedWork &operator=(const HandedWork &) = delete;
    };
    static int actsUnderWay();
    // Whether a quit `waitedMs` after the signal still waits for the acts
    // under way now.
    static bool waitsFor(qint64 waitedMs);

    // Tests only: as if a signal came now (no quit follows, since none was
    // installed), and as a fresh process, none came.
    static void receiveForTests();
    static void forgetForTests();
};

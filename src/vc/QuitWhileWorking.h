#pragma once

#include <QSet>
#include <QStringList>
#include <functional>

#include "platform/PrivateNames.h"

class QWidget;

// A quit while a tool scans or cleans. The user is asked first and may let
// the work end before Moravel quits: its windows go, the process stays and
// keeps the single-instance lock, so a later start brings this Moravel back
// rather than racing it on the same files. Cutting a clean short is never
// offered: a log-out does that (QuitSignal).
//
// It also keeps the record of the work in progress (UnfinishedWork), so that
// the next start can tell what a process killed on its way left unfinished;
// a clean that a quit signal cut short keeps its record as it ends.
class QuitWhileWorking
{
public:
    // The English titles of the screens at work now.
    using BusyTools = std::function<QStringList()>;

    explicit QuitWhileWorking(BusyTools busy);

    // True when a quit may go on now: nothing is at work. Otherwise asks over
    // `parent` (not again while a quit already waits) and answers false; the
    // quit then waits for the work (quitPending) or is dropped.
    bool mayQuitNow(QWidget *parent);
    bool quitPending() const { return m_pending; }
    // The main window came back: the waiting quit is dropped.
    void cancel() { m_pending = false; }
    // A screen's work began or ended; true when the waiting quit may go on.
    // A question still open names the tools at work now, and answers itself
    // once none is: the quit asked for goes on. Only a clean is kept in the
    // record of work in progress: a scan cut short changed nothing.
    bool workChanged(int screenNumber, bool doing, bool cleaning);

    // At the start, before any work begins: puts back what an earlier
    // Moravel left under private names (PrivateNames::recoverAll) and tells
    // over `parent` which tools it left unfinished, once, and which items
    // wait under a private name for the first time (or with something new
    // to say of them), are now in both places or have a record that could
    // not be read; of a shred cut short, what it destroyed
    // (ShredderQuitRecord). A journal that cannot be used puts nothing back;
    // its folder and why are said instead (JournalUnavailableAlert).
    static void tellCutShort(QWidget *parent);
    // tellCutShort in two steps, for a recovery on another thread: whether
    // the journal can be used (else why is said over `parent`), and the
    // notice once `recovery` is done.
    static bool journalUsable(QWidget *parent);
    static void tellRecovered(QWidget *parent, const PrivateNames::Recovery &recovery);
    // As a clean ends: tells over `parent` which files a program saved while
    // Moravel changed them, and under which name each file as it was is
    // kept beside the save (KeptBeside); nothing when there are none.
    static void tellKeptBeside(QWidget *parent);

private:
    QStringList busyTools() const;

    BusyTools m_busy;
    // The screens whose clean is running now.
    QSet<int> m_cleaning;
    bool m_pending = false;
    bool m_asking = false;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/PrivateNames.h"

class FinishingWorkPanel;
class MainWindow;
class QThread;

// The start's putting back of what an earlier Moravel left under private
// names, on a thread of its own: a big move cut short takes it a minute on
// a busy disk, and the window answers meanwhile. A panel over the window's
// pages says so and keeps the tools out of reach; what else would act on
// those names (the Trash watcher, paths handed over by the file manager, a
// quit) waits in whenDone. The notice of what was cut short follows the end.
class StartRecovery : public QObject
{
    Q_OBJECT

public:
    explicit StartRecovery(QObject *parent = nullptr);
    // Waits for the thread: its records would let the next start redo the
    // work, but nothing may be torn down under it.
    ~StartRecovery() override;

    // Begins, unless the journal cannot be used (an alert says why); the
    // panel lies over `window`'s pages when `overPages` (else see panel()).
    void begin(MainWindow *window, bool overPages);
    bool running() const { return m_thread != nullptr; }
    // The panel while the recovery runs, else null: what to lay over the
    // pages once home-folder access is granted meanwhile.
    FinishingWorkPanel *panel() const;
    // Runs `block` now, or once the recovery and its notice have ended.
    void whenDone(std::function<void()> block);
    // A quit while it runs: true when `quit` waits for its end, which then
    // tells nothing (the next start does).
    bool deferQuit(std::function<void()> quit);

    // Tests: runs on the recovery's thread before it looks at the journal,
    // so a test can hold it there.
    static void setBeforeForTests(std::function<void()> before);

private:
    void finish();

    QThread *m_thread = nullptr;
    QPointer<MainWindow> m_window;
    QPointer<FinishingWorkPanel> m_panel;
    PrivateNames::Recovery m_recovery;
    std::function<void()> m_quit;
    QList<std::function<void()>> m_waiting;
};

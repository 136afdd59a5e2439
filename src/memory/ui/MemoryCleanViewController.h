#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "memory/MemoryData.h"
#include "public/RunLoopClock.h"
#include "toolscreen/ToolBaseViewController.h"

class ImageButton;
class MemoryColorVC;
class MemoryShowView;
class ProgereeParentView;
class QLabel;
class QWidget;

// The memory optimiser screen: the memory bar with its legend and the free
// figure, refreshed every 11 ticks of 0.1 s while shown; Optimize runs the
// full helper on the global queue and reports what was measured before and
// after; three frees at most until 600 s after the third. Its busy flag is
// the shell's isDoingMemory.
class MemoryCleanViewController : public ToolBaseViewController
{
    Q_OBJECT

public:
    using Reader = std::function<std::optional<MemoryData>()>;

    explicit MemoryCleanViewController(QObject *parent = nullptr, RunLoopClock &clock = RunLoopClock::main());
    ~MemoryCleanViewController() override;

    // Where readings come from; Function's memory reading by default.
    void setReader(Reader reader) { m_reader = std::move(reader); }

    QWidget *getTopView() override;
    void start() override;
    void exit() override;

    void showData(bool flag);
    void onClean();
    void onStop();
    void onBackHome();
    void onAutoRelease();
    // Switches the auto-free login item; nothing when its helper is missing.
    static void startAutoRelease(bool on);
    void resetCleanFlag();
    void animi();

    // State, for the shell and tests.
    qint64 count() const { return m_count; }
    bool addCount() const { return m_addCount; }
    qint64 cleanCount() const { return m_cleanCount; }
    bool cleanTimerPending() const { return m_cleanTimer != 0; }
    bool timerRunning() const { return m_timer != 0; }
    // Pages freed by the last free, 0 when none.
    qint64 lastResult() const { return m_lastResult; }

protected:
    QWidget *loadView() override;

private:
    MemoryData reading() const;
    void setDetail(const QString &key, int grey);
    void complete(bool allowed, bool ran, double freeBefore);
    void showIdleButtons(bool shown);

    RunLoopClock &m_clock;
    Reader m_reader;
    qint64 m_count = 0;
    bool m_addCount = true;
    qint64 m_cleanCount = 0;
    qint64 m_lastResult = 0;
    RunLoopClock::TimerId m_timer = 0;
    RunLoopClock::TimerId m_stopTimer = 0;
    RunLoopClock::TimerId m_cleanTimer = 0;
    RunLoopClock::TimerId m_holdTimer = 0;
    RunLoopClock::TimerId m_completeTimer = 0;
    // Guards the worker's hops back to a screen that may be gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QPointer<QWidget> m_page;
    QWidget *m_topView = nullptr;
    MemoryShowView *m_memoryShowView = nullptr;
    MemoryColorVC *m_colorVC = nullptr;
    QLabel *m_titleText = nullptr;
    QLabel *m_freeSize = nullptr;
    QLabel *m_freeSizeText = nullptr;
    QLabel *m_detailText = nullptr;
    QLabel *m_reportDatil2 = nullptr;
    QLabel *m_okImage = nullptr;
    QLabel *m_cleanImage = nullptr;
    ImageButton *m_cleanButton = nullptr;
    ImageButton *m_stopButton = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    QWidget *m_progressParentView = nullptr;
    ImageButton *m_autoButton = nullptr;
    QLabel *m_autoReleaseLabel = nullptr;
    ImageButton *m_backHomeButton = nullptr;
};

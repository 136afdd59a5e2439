#pragma once

#include <QPointer>

#include "public/RunLoopClock.h"
#include "vc/ToolBaseViewController.h"

class ImageButton;
class ImageView;
class MemoryColorVC;
class MemoryShowView;
class ProgereeParentView;
class QLabel;

// The memory optimiser's page: the memory bar with its legend and the free
// amount, refreshed every 1.1 s while shown; Optimize runs the full helper
// ("Purgewell") on the global queue and says what the free-memory reading
// shows afterwards; three frees in a row, then none until 600 s after the
// third; and the auto-free switch ("Login"). Its busy flag is what the shell
// reports as a memory free in progress. Timers run on the injected clock.
// Main thread only, except the worker that waits for the helper.
class MemoryCleanViewController : public ToolBaseViewController
{
    Q_OBJECT
public:
    static constexpr int maxFrees = 3;
    static constexpr int freeLimitResetMs = 600000;
    static constexpr int holdMs = 10000;

    explicit MemoryCleanViewController(QObject *parent = nullptr, RunLoopClock &clock = RunLoopClock::main());
    ~MemoryCleanViewController() override;

    QWidget *getTopView() override { return nullptr; }
    QWidget *getBottomView() override { return nullptr; }
    void start() override;
    void exit() override;

    // Refreshes the figures from a new reading.
    void showData();
    void onClean();
    void onStop();
    void onBackHome();
    void onAutoRelease();
    // Switches the auto-free login item; nothing changes when its helper is missing.
    void startAutoRelease(bool on);

    // State and parts, for tests.
    long count() const { return m_count; }
    bool addCount() const { return m_addCount; }
    long cleanCount() const { return m_cleanCount; }
    bool freeLimitResetPending() const { return m_cleanTimer != 0; }
    MemoryShowView *memoryShowView() const { return m_memoryShowView; }
    MemoryColorVC *colorVC() const { return m_colorVC; }
    QLabel *freeSize() const { return m_freeSize; }
    QLabel *freeSizeText() const { return m_freeSizeText; }
    QLabel *detailText() const { return m_detailText; }
    ImageView *okImage() const { return m_okImage; }
    ImageButton *cleanButton() const { return m_cleanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    QWidget *progressParentView() const { return m_progressParentView; }
    ImageButton *autoButton() const { return m_autoButton; }
    QLabel *autoReleaseLabel() const { return m_autoReleaseLabel; }
    ImageButton *backHomeButton() const { return m_backHomeButton; }

signals:
    // A free ended with its outcome shown.
    void freeEnded();

protected:
    QWidget *loadView() override;

private:
    void animi();
    void helperEnded(bool allowed, bool ran);
    void completeFree(bool allowed, bool ran);
    void resetCleanFlag();
    void setStatus(const char *key);
    void showAutoImage(bool on);
    void layoutPage();
    static double freePages();

    RunLoopClock &m_clock;
    long m_count = 0;
    bool m_addCount = true;
    long m_cleanCount = 0;
    double m_freeBefore = 0;
    RunLoopClock::TimerId m_timer = 0;
    RunLoopClock::TimerId m_cleanTimer = 0;
    RunLoopClock::TimerId m_holdTimer = 0;

    QWidget *m_page = nullptr;
    QLabel *m_titleText = nullptr;
    QLabel *m_reportDatil2 = nullptr;
    QLabel *m_freeSize = nullptr;
    MemoryShowView *m_memoryShowView = nullptr;
    QWidget *m_memoryColorParentView = nullptr;
    MemoryColorVC *m_colorVC = nullptr;
    QLabel *m_freeSizeText = nullptr;
    QLabel *m_detailText = nullptr;
    ImageView *m_okImage = nullptr;
    QWidget *m_optimiationTextView = nullptr;
    ImageButton *m_cleanButton = nullptr;
    QLabel *m_optimationText = nullptr;
    ImageView *m_cleanImage = nullptr;
    QWidget *m_progressParentView = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    ImageButton *m_stopButton = nullptr;
    ImageButton *m_autoButton = nullptr;
    QLabel *m_autoReleaseLabel = nullptr;
    ImageButton *m_backHomeButton = nullptr;
};

#pragma once

#include <QDateTime>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "memory/MemoryData.h"
#include "public/RunLoopClock.h"

class CPUData;
class DataView;
class ImageAnimiView;
class ImageButton;
class KypCleanManager;
class MemoryView;
class MenuProgressView;
class QAction;
class QLabel;
class QMenu;
class QParallelAnimationGroup;
class QSlider;
class QToolButton;
class TrackView;
class WebData;

// The status-bar popup's content: memory ring and amounts, processor load
// and network rates refreshed every second from the moment it is made
// (whether the popup is open or not), and FREE UP, which runs the light
// helper under a time limit and shows what was measured before and after.
// Below them the disk-junk estimate of the silent junk engine with its
// one-click CLEAN; the auto-free settings slide in over the readings, and
// the settings menu reaches the windows, feedback and the start switches.
class ContentViewController : public QWidget
{
    Q_OBJECT

public:
    using Reader = std::function<std::optional<MemoryData>()>;

    // The disk area uses `diskEngine`, the silent junk engine when none is given.
    // Readings come from `reader`, Function's reading when none is given.
    explicit ContentViewController(
        QWidget *parent = nullptr, RunLoopClock &clock = RunLoopClock::main(), KypCleanManager *diskEngine = nullptr, Reader reader = {});
    ~ContentViewController() override;

    // Where later memory readings come from.
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // The executable whose disappearance ends Moravel; the running one by default.
    void setExecutablePath(const QString &path) { m_executablePath = path; }

    void refreshPage();
    void updateMemory();
    void updateMemoryInfo(bool animated, const MemoryData &data);
    void setFreeSize(qint64 freePages, qint64 totalPages);
    void freeMemory();
    void reallyFreeMemory();
    void onStopClean();

    // The time limit of a free in seconds: 8 x the share in use (0 for a
    // reading with a total of 0) plus 2..7 s by the time since the last limit was reached.
    static float calSpeed(const MemoryData &data, std::optional<qint64> secondsSinceLastLimit);
    float calSpeed() const;

    bool isWorking() const { return m_isWorking; }
    bool timerRunning() const { return m_timer != 0; }
    double freeValue() const { return m_freeValue; }
    std::optional<QDateTime> lastCleanDate() const;
    void setLastCleanDate(const std::optional<QDateTime> &date);
    // The status-bar readout: download and upload texts, free memory and the share in use.
    QString downloadText() const { return m_downloadText; }
    QString uploadText() const { return m_uploadText; }
    QString memoryText() const { return m_memoryReadout; }
    float usedFraction() const { return m_usedFraction; }
    CPUData *cpuData() const { return m_cpuData.get(); }
    WebData *webData() const { return m_webData.get(); }

    // The disk area: an estimate on a worker, then "  CAN BE SAVED" or
    // "No junk files found" (and the next estimate 300 s later); CLEAN
    // removes the checked junk of that estimate and shows "  SAVED".
    void startDisk();
    void installScan();
    void setSizeText(qint64 bytes, const QString &caption);
    void onCleanDisk();
    // An estimate or a clean runs.
    bool isDiskBusy() const { return m_diskBusy; }
    bool nextEstimateScheduled() const { return m_diskTimer != 0; }

    // The settings panel slides in over the readings and out again, storing
    // the threshold on the way out.
    void showSettingView();
    void disappearSettingView();
    bool showSetting() const { return m_showSetting; }
    bool animi() const;
    void sliderChanged(int value);
    void setAutoVauleView();
    void onCheck();
    void setCheckNSImage();
    long lowValue() const { return m_lowValue; }
    long maxAuto() const { return m_maxAuto; }
    // 40 % of the memory of the reading in megabytes, down to a multiple of 100.
    static long maxAutoFor(const MemoryData &data);

    // The auto-free switch ("AUTO", on when absent) and its threshold in
    // megabytes ("AUTOVALUE", at least 100). Nothing compares the threshold yet.
    static bool autoSetting();
    static void setAutoSetting();
    static long autoValue();
    static void setAutoValue(long megabytes);

    // The settings menu.
    QMenu *settingMenu() const { return m_settingMenu; }
    void menuWillOpen();
    void menuDidClose();
    void onSetting();
    void onRunApp();
    void onFeedback();
    void onReview();
    void onQuitSetting();
    void onLaunchSetting();

public slots:
    // The hover offers: FREE UP over the memory area, CLEAN over the disk area.
    void mouseEnter(TrackView *view);
    void mouseExit(TrackView *view);

signals:
    void settingWindowRequested();
    void openMainWindowRequested();
    void quitRequested();
    // The executable is gone: Moravel should end.
    void applicationGone();
    // The status-bar readout changed.
    void readoutChanged();
    // A free ended.
    void freeFinished();

private:
    MemoryData reading() const;
    QLabel *label(const char *name, qreal size, const QColor &color, Qt::Alignment alignment);
    void complete(double freeBefore, bool dropped);
    QWidget *buildReadings();
    QWidget *buildSettings();
    QWidget *buildBottomRow();
    void diskWorkStarted();
    void relayoutDisk();
    void diskChanged();
    void diskEstimated(qint64 size);
    void diskCleaned(qint64 removed);
    void slide(bool in);

    RunLoopClock &m_clock;
    Reader m_reader;
    QString m_executablePath;
    RunLoopClock::TimerId m_timer = 0;
    RunLoopClock::TimerId m_restartTimer = 0;
    bool m_isWorking = false;
    double m_freeValue = 0;
    mutable QMutex m_dateLock;
    std::optional<QDateTime> m_lastCleanDate;
    std::unique_ptr<CPUData> m_cpuData;
    std::unique_ptr<WebData> m_webData;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_downloadText;
    QString m_uploadText;
    QString m_memoryReadout;
    float m_usedFraction = 0;
    KypCleanManager *m_diskEngine = nullptr;
    bool m_diskBusy = false;
    bool m_diskCleaning = false;
    bool m_diskChangedMeanwhile = false;
    // Disk workers still using the engine; the popup waits for them when it goes.
    std::shared_ptr<std::atomic<int>> m_diskWorkers = std::make_shared<std::atomic<int>>(0);
    RunLoopClock::TimerId m_diskTimer = 0;
    // Whether the track views offer their buttons (hidden while busy).
    bool m_memoryHover = true;
    bool m_diskHover = false;
    bool m_showSetting = false;
    long m_maxAuto = 100;
    long m_lowValue = 100;

    MemoryView *m_showView = nullptr;
    QLabel *m_freeText1 = nullptr;
    QLabel *m_freeText2 = nullptr;
    QLabel *m_freeValueLabel = nullptr;
    QLabel *m_usedValueLabel = nullptr;
    QLabel *m_freeSizeText = nullptr;
    QLabel *m_freeSizeText2 = nullptr;
    QLabel *m_cpuLabel = nullptr;
    QLabel *m_downloadLabel = nullptr;
    QLabel *m_uploadLabel = nullptr;
    DataView *m_cpuView = nullptr;
    DataView *m_downloadView = nullptr;
    DataView *m_uploadView = nullptr;
    ImageButton *m_freeButton = nullptr;
    ImageButton *m_stopButton = nullptr;
    MenuProgressView *m_progressView = nullptr;
    TrackView *m_tackView = nullptr;

    TrackView *m_trackView2 = nullptr;
    QLabel *m_diskSizeText = nullptr;
    QLabel *m_diskSizeLabel2 = nullptr;
    QLabel *m_diskSizeLabel3 = nullptr;
    QWidget *m_diskProgreeeView = nullptr;
    MenuProgressView *m_diskProgress = nullptr;
    ImageAnimiView *m_animiView = nullptr;
    ImageButton *m_cleanButton = nullptr;

    QWidget *m_slideArea = nullptr;
    QWidget *m_showInfoView = nullptr;
    QWidget *m_settingView = nullptr;
    QParallelAnimationGroup *m_slideAnimation = nullptr;
    QSlider *m_memorySlider = nullptr;
    QLabel *m_autoVauleLabel = nullptr;
    ImageButton *m_checkImage = nullptr;

    QToolButton *m_settingButton = nullptr;
    QMenu *m_settingMenu = nullptr;
    QAction *m_quitSettingItem = nullptr;
    QAction *m_launchSettingItem = nullptr;
};

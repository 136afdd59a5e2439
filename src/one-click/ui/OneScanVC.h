#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "one-click/OneScanModules.h"
#include "one-click/ui/OneScanShell.h"
#include "public/CleanReportDelegate.h"
#include "public/ui/CleanReportVC.h"

class ImageButton;
class OneScanDelay;
class OneScanEngines;
class OneScanResultRow;
class OneScanResults;
class OneScanWorker;
class QLabel;
class QTimer;
class QVBoxLayout;
class ScanProgressView;

// The one-click page of the main window's scan area: Scan runs the junk,
// adware, large-and-old, startup and duplicate engines one after another on
// the global queue, the results page shows one row per module that found
// something with a Detail button into its tool, and Clean removes everything
// checked in those modules in one pass through the shared cleaning screen,
// then switches the checked startup items off. Main thread only; the work
// itself is OneScanWorker's.
class OneScanVC : public QWidget, public CleanReportDelegate
{
    Q_OBJECT

public:
    explicit OneScanVC(OneScanShell shell, std::shared_ptr<OneScanEngines> engines, QWidget *parent = nullptr);
    ~OneScanVC() override;

    // The pauses between the steps; tests take the instant one.
    void setDelay(std::shared_ptr<OneScanDelay> delay);

    // Actions.
    void onScan();
    void onStop();
    void onCleaner();
    void onReset();
    void onContinue();
    void onDetal();
    void viewDetail(int row);
    // Rebuilds the rows from the engines (the shell's return to this page,
    // and the tools' scan, restart and clean notices).
    void updateTable();

    // CleanReportDelegate
    void cleanFinish() override;

    // State, for the shell and tests.
    bool isScanRunning() const { return m_scanning; }
    bool cleaning() const { return m_cleaning; }
    // From Clean until the engines' removals returned (the page slides on after).
    bool removing() const { return m_cleaning && !m_cleanWorkerDone; }
    bool cleaned() const { return m_cleaned; }
    bool stopped() const { return m_stop; }
    qint64 cleanSize() const { return m_cleanSize; }
    QList<int> showDatas() const { return m_showDatas; }
    // The switches the last scan ran with (the current ones before any scan).
    OneScanModules::Switches scanSwitches() const;

    // Parts, for tests.
    QWidget *scanView() const { return m_scanView; }
    QWidget *resultView() const { return m_resultView; }
    QWidget *cleanView() const { return m_cleanView; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *detailButton() const { return m_detailButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *cleanButton() const { return m_cleanButton; }
    ImageButton *resetButton() const { return m_resetButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    ImageButton *continueButton() const { return m_continueButton; }
    ScanProgressView *progressView() const { return m_progressView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *desLabel() const { return m_desLabel; }
    QLabel *scanModuleLabel() const { return m_scanModuleLabel; }
    QLabel *pathLabel() const { return m_pathLabel; }
    // The adware module's "Analyzing" dots run.
    bool isAnalyzing() const { return m_timer; }
    QLabel *totalSize() const { return m_totalSize; }
    QLabel *totalCountLabel() const { return m_totalCountLabel; }
    // Says the results are those of a stopped scan (under a size to clean).
    QLabel *stoppedLabel() const { return m_stoppedLabel; }
    QLabel *reportImageView() const { return m_reportImageView; }
    OneScanResultRow *rowView(int row) const { return m_rows.value(row); }
    CleanReportVC *reportVC() const { return m_reportVC; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OneScanPageListener;

    void buildScanView();
    void buildResultView();
    void showWelcome();
    void startScanAnimi(int module);
    // Ends a module icon's slide where it was going.
    void endIconSlide();
    void putHomeIcons();
    void updatePath();
    void pathUpdate(const QString &path);
    void stopDots();
    // Shows the busy notice when an engine or a tool screen scans or cleans.
    bool refusedAsBusy();
    void setBar(float speed, float target);
    void scanReturned(quint64 scan);
    void endScan(quint64 scan);
    void updateDatas();
    void showSummary(const OneScanResults &results, bool checkedMode);
    // The tool list rows of the modules that took part show their size.
    void showRowBadges();
    void startCleanWorker(quint64 clean);
    void endCleanIfReady();
    void slide(QWidget *incoming, int incomingFrom, QWidget *outgoing, int outgoingTo, std::function<void()> done);
    void placePages();

    OneScanShell m_shell;
    std::shared_ptr<OneScanEngines> m_engines;
    std::shared_ptr<OneScanDelay> m_delay;
    std::shared_ptr<OneScanWorker> m_worker;
    OneScanModules::Switches m_scanSwitches{};
    bool m_hasScanSwitches = false;

    bool m_cleaned = false;
    bool m_onRest = false;
    bool m_swithchAnimi = false;
    bool m_clean = false;
    bool m_cleaning = false;
    bool m_scanning = false;
    bool m_stop = false;
    bool m_showTwo = false;
    signed char m_pointCount = 0;
    qint64 m_cleanSize = 0;
    // Each scan and clean has its number: late hops of an earlier one are dropped.
    quint64 m_scanNumber = 0;
    quint64 m_cleanNumber = 0;
    // The worker's latest module step shown; an earlier one arriving late is dropped.
    int m_shownStep = 0;
    bool m_adwareReturned = false;
    bool m_cleanFinishCalled = false;
    bool m_cleanWorkerDone = false;
    QList<int> m_showDatas;
    QTimer *m_timer = nullptr;
    QPointer<CleanReportVC> m_reportVC;
    QPointer<QAbstractAnimation> m_iconSlide;

    QWidget *m_scanView = nullptr;
    QWidget *m_iconStage = nullptr;
    QLabel *m_imageView = nullptr;
    QLabel *m_imageView2 = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_desLabel = nullptr;
    QLabel *m_scanModuleLabel = nullptr;
    QWidget *m_progressBackView = nullptr;
    ScanProgressView *m_progressView = nullptr;
    QLabel *m_pathLabel = nullptr;
    ImageButton *m_scanButton = nullptr;
    ImageButton *m_detailButton = nullptr;
    ImageButton *m_stopButton = nullptr;

    QWidget *m_resultView = nullptr;
    QLabel *m_reportImageView = nullptr;
    QLabel *m_totalSize = nullptr;
    QLabel *m_totalCountLabel = nullptr;
    QLabel *m_stoppedLabel = nullptr;
    QWidget *m_lineView = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<OneScanResultRow *> m_rows;
    QWidget *m_resultBottom = nullptr;
    ImageButton *m_cleanButton = nullptr;
    ImageButton *m_resetButton = nullptr;
    ImageButton *m_doneButton = nullptr;
    ImageButton *m_continueButton = nullptr;

    QWidget *m_cleanView = nullptr;
};

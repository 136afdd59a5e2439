#pragma once

#include <QPointer>
#include <QStringList>

#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/GuideDelegate.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/ToolBaseViewController.h"

class ProgereeParentView;
class QLabel;
class QStackedLayout;
class QTimer;
class SelectFilleViewController;
class VirDetailViewController;
class VirScanTypeViewController;
class VirusClearProgressViewController;
class VirusScanProgressViewController;

// The virus scan: the choice of Home Scan or Custom Scan (with its folder
// list), the scan with its bar and progress pane, the report of what was
// found, the infected-file list, the removal and its result, and back. Main
// thread only; the scan and the removal run on the global queue and call
// only the engine. On the first run a guide lies over the chooser until the
// user dismisses it.
class SecurityViewController : public ToolBaseViewController, public SelectFilleDelegate, public GuideDelegate
{
    Q_OBJECT
public:
    explicit SecurityViewController(QObject *parent = nullptr);
    ~SecurityViewController() override;

    void start() override;
    void exit() override;
    // Removes the guide at once (the shell, before it shows the screen).
    void exitGuideNoAnimi() override;
    // GuideDelegate: the guide was dismissed; it fades away.
    void exitGuide() override;
    // The button over the dimmed page.
    void onGuide() { exitGuide(); }

    // The roots of a scan: the home's eight media folders, or the chosen
    // folders without those inside another.
    static QStringList typePaths(qint64 type, const QStringList &files);
    // " 45 s", "1 m 1 s", "1 h 1 m 1 s".
    static QString covertString(double seconds);
    // Bar speed per 0.1 s step: the whole start volume creeps far slower.
    static float barSpeed(qint64 type, const QStringList &files);

    // The chooser's row.
    void selectTypeRow(int row);
    void openPanelWithScane(qint64 type);
    void scanVir(qint64 type);

    // Buttons.
    void onScan();
    void onStop();
    void onDetail();
    void onBack();
    void onBackHome();
    // From the report (fromDetail false) or the detail page.
    void onClean(bool fromDetail = false);
    void onCleanOnDetail();
    void onCleanStop();
    void onDone();
    void onRestart();
    void onVirBack();
    void onVolumnSelect();

    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    // The detail pane's check change.
    void updateModue();
    void allHasCheck(bool any);

    // State and parts, for tests.
    qint64 scanType() const { return m_scanType; }
    qint64 cleanSize() const { return m_cleanSize; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    QStringList &files() { return m_files; }
    VirScanTypeViewController *typeVC() const { return m_typeVC; }
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    VirusScanProgressViewController *scanProgressVC() const { return m_scanProgressVC; }
    VirusClearProgressViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    VirDetailViewController *detailVC() const { return m_detailVC; }
    QWidget *currentPage() const;
    QWidget *fileSlectView() const { return m_fileSlectView; }
    QWidget *parentView() const { return m_parentView; }
    QWidget *detailParentView() const { return m_detailParentView; }
    QWidget *virScanTypeView() const { return m_virScanTypeView; }
    QWidget *selectFileListParent() const { return m_selectFileListParent; }
    QWidget *virVolumSelectView() const { return m_virVolumSelectView; }
    QWidget *scanPregressListParentView() const { return m_scanPregressListParentView; }
    QWidget *reportParentView() const { return m_reportParentView; }
    QWidget *cleanListProgressParent() const { return m_cleanListProgressParent; }
    QWidget *scanProgressParentView() const { return m_scanProgressParentView; }
    QWidget *cleanProgressParentView() const { return m_cleanProgressParentView; }
    QWidget *firstView() const { return m_firstView; }
    QWidget *secondView() const { return m_secondView; }
    QWidget *theadView() const { return m_theadView; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *virBackButton() const { return m_virBackButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *detailButton() const { return m_detailButton; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *backHomeButton() const { return m_backHomeButton; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    QWidget *scanImageView() const { return m_scanImageView; }
    QWidget *removeImage() const { return m_removeImage; }
    QWidget *removeImageOnDetail() const { return m_removeImageOnDetail; }
    QWidget *doneImage() const { return m_doneImage; }
    ProgereeParentView *scanProgressView() const { return m_scanProgressView; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    QLabel *reportName(int i) const { return i >= 0 && i < 5 ? m_reportNames[i] : nullptr; }
    QLabel *reportValue(int i) const { return i >= 0 && i < 5 ? m_reportValues[i] : nullptr; }
    QLabel *virReportTitle() const { return m_virReportTitle; }
    QLabel *volumWarnText() const { return m_volumWarnText; }
    // nullptr once the guide is gone (or when it was never wanted).
    GuideViewController *guideVC() const { return m_guideVC; }
    ImageButton *guideButton() const { return m_guideButton; }
    // The delay between a worker's end and the next page, in ms (tests).
    int lastEndDelay() const { return m_lastEndDelay; }

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSelectionPage();
    void buildGuide();
    void buildScanPage();
    void buildDetailPage();
    void showPage(QWidget *page);
    void showScanContent(QWidget *content);
    void showBar(QWidget *bar);
    void pulse();
    void scanWorkerDone();
    void scanFinish();
    void reportScanResult();
    void onDetailAnimi(bool animate, bool start);
    void cleanWorkerDone(quint64 clean, qint64 removed, qint64 bytes);
    void cleanFinish(qint64 removed, qint64 bytes);
    void showBackButton();
    bool storeGrant(const QString &folder);
    bool isDoingMemory() const;

    bool m_addAlpha = true;
    bool m_cleanOnDetail = false;
    // Between the removal's return and the end of its bar.
    bool m_cleanEnding = false;
    qint64 m_cleanSize = 0;
    qint64 m_scanType = 0;
    quint64 m_scanNumber = 0;
    quint64 m_cleanNumber = 0;
    int m_lastEndDelay = -1;
    QStringList m_files;
    QTimer *m_timer = nullptr;

    QWidget *m_page = nullptr;
    QStackedLayout *m_pages = nullptr;
    VirScanTypeViewController *m_typeVC = nullptr;
    SelectFilleViewController *m_selectFileVC = nullptr;
    VirusScanProgressViewController *m_scanProgressVC = nullptr;
    VirusClearProgressViewController *m_cleanProgressVC = nullptr;
    VirDetailViewController *m_detailVC = nullptr;

    QWidget *m_fileSlectView = nullptr;
    QStackedLayout *m_selectStack = nullptr;
    QWidget *m_virScanTypeView = nullptr;
    QWidget *m_selectFileListParent = nullptr;
    QWidget *m_virVolumSelectView = nullptr;
    QLabel *m_volumWarnText = nullptr;
    ImageButton *m_virBackButton = nullptr;
    ImageButton *m_scanButton = nullptr;
    QWidget *m_scanImageView = nullptr;

    QWidget *m_parentView = nullptr;
    QStackedLayout *m_scanContent = nullptr;
    QWidget *m_scanPregressListParentView = nullptr;
    QWidget *m_reportParentView = nullptr;
    QWidget *m_cleanListProgressParent = nullptr;
    QStackedLayout *m_bars = nullptr;
    QWidget *m_scanProgressParentView = nullptr;
    ProgereeParentView *m_scanProgressView = nullptr;
    ImageButton *m_stopButton = nullptr;
    QWidget *m_firstView = nullptr;
    ImageButton *m_restartButton = nullptr;
    ImageButton *m_removeButton = nullptr;
    QWidget *m_removeImage = nullptr;
    QWidget *m_cleanProgressParentView = nullptr;
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    QWidget *m_theadView = nullptr;
    ImageButton *m_doneButton = nullptr;
    QWidget *m_doneImage = nullptr;
    QLabel *m_virReportTitle = nullptr;
    QLabel *m_virReportDetail3 = nullptr;
    QLabel *m_reportNames[5] = {};
    QLabel *m_reportValues[5] = {};
    ImageButton *m_detailButton = nullptr;
    QLabel *m_detailText = nullptr;

    QWidget *m_detailParentView = nullptr;
    QWidget *m_secondView = nullptr;
    ImageButton *m_backButton = nullptr;
    ImageButton *m_backHomeButton = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;
    QWidget *m_removeImageOnDetail = nullptr;
    QWidget *m_secondCleanImage = nullptr;
    QPointer<GuideViewController> m_guideVC;
    QPointer<ImageButton> m_guideButton;
};

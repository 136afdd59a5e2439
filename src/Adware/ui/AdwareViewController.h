#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "Adware/ui/AdwareShowDelegate.h"
#include "public/CleanReportDelegate.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

class AdwareShowVC;
class CleanReportVC;
class ImageButton;
class ProgereeParentView;
class QLabel;
class QStackedLayout;
class QTimer;
class SelectFilleViewController;

// The adware tool: the start view (the selection panel in adware mode with
// the scan button and, after a scan, the summary), the results by adware
// family, and the removal through the shared cleaning screen followed by the
// removal report with what must still be removed by hand. Main thread only;
// the scan and the removal run on the global queue. It also answers the
// one-click scan's notifications.
class AdwareViewController : public ToolBaseViewController,
                             public SelectFilleDelegate,
                             public CleanReportDelegate,
                             public AdwareShowDelegate,
                             public UninstallerReportViewController::Delegate
{
    Q_OBJECT
public:
    enum Mode { StartView = 0, ResultsView = 1, RemovalView = 2 };

    explicit AdwareViewController(QObject *parent = nullptr);
    ~AdwareViewController() override;

    QWidget *getWCTopView() override { return nullptr; }
    void start() override;
    void exit() override;
    bool hasScanData() override;
    void addFiles(const QStringList &paths) override;
    // "One_scan_finish": back to the start view with the one-click result.
    void enterDetailView() override;

    // Buttons.
    void onScan();
    void onStop();
    void onBack();
    void onBackHome();
    // With a sender (the start view's Remove) the removal starts at once.
    void onClean(bool withSender = true);
    void onCleanOnDetail();
    void onCleanStop();
    void onNewRestart();
    void onRestart();

    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    void enterDetailViewForScan() override;
    // AdwareShowDelegate
    void allHasCheck(bool any) override;
    void updateWithIgnore() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // UninstallerReportViewController::Delegate
    void backFromReomve() override { handleDone(true); }

    Mode uiMode() const { return m_uiMode; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    // The engine's removal returned and the page has yet to show its end.
    bool cleanReturned() const { return m_workerReturned; }
    bool isStopped() const { return m_stop; }
    QStringList &files() { return m_files; }

    // Parts, for tests.
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    AdwareShowVC *detailVC() const;
    UninstallerReportViewController *uninstallProgressVC() const { return m_uninstallProgressVC; }
    CleanReportVC *cleanReportVC() const;
    QWidget *currentPage() const;
    QWidget *parentView() const { return m_parentView; }
    QWidget *detailParentView() const { return m_detailParentView; }
    QWidget *cleanPage() const { return m_cleanPage; }
    QWidget *scanProgressParentView() const { return m_scanProgressParentView; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *newRestartButton() const { return m_newRestartButton; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *cleanRestartButton() const { return m_cleanRestartButton; }
    ProgereeParentView *scanProgressView() const { return m_scanProgressView; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    // The removed findings the last removal's worker returned.
    QVariantList removedDatas() const { return m_removed; }

protected:
    QWidget *loadView() override;

private:
    void buildStartPage();
    void buildDetailPage();
    void buildCleanPage();
    void showPage(QWidget *page);
    void scanUI();
    void scanFinish();
    void showSummary();
    void setSelectSizeString();
    void makeDetailVC();
    // `saved`: the bytes the removal took off the disk.
    void storeRemoved(quint64 clean, const QVariantList &removed, bool stopped, qint64 saved);
    void endCleanIfReady();
    void endClean();
    void handleDone(bool animate);
    void pathScanFinish(const QString &path);
    void updateDataFormOneScan();
    bool isDoingMemory() const;

    Mode m_uiMode = StartView;
    bool m_stop = false;
    bool m_cleanOnDetail = false;
    bool m_cleanFinishCalled = false;
    bool m_workerReturned = false;
    bool m_cleanStopped = false;
    quint64 m_cleanNumber = 0;
    QVariantList m_removed;
    QStringList m_files;
    QTimer *m_timer = nullptr;

    QWidget *m_page = nullptr;
    QStackedLayout *m_pages = nullptr;
    SelectFilleViewController *m_selectFileVC = nullptr;
    QPointer<AdwareShowVC> m_detailVC;
    UninstallerReportViewController *m_uninstallProgressVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_parentView = nullptr;
    ImageButton *m_scanButton = nullptr;
    ImageButton *m_stopButton = nullptr;
    QWidget *m_scanProgressParentView = nullptr;
    ProgereeParentView *m_scanProgressView = nullptr;
    ImageButton *m_removeButton = nullptr;
    ImageButton *m_newRestartButton = nullptr;

    QWidget *m_detailParentView = nullptr;
    QWidget *m_detailHost = nullptr;
    ImageButton *m_backButton = nullptr;
    QLabel *m_detailTopTitle = nullptr;
    QLabel *m_detailTopDes = nullptr;
    ImageButton *m_restartButton = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;

    QWidget *m_cleanPage = nullptr;
    QWidget *m_cleanParentView = nullptr;
    QWidget *m_cleanListProgressParent = nullptr;
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    ImageButton *m_cleanRestartButton = nullptr;
};

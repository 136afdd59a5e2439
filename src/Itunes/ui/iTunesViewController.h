#pragma once

#include <QPointer>

#include "Itunes/ui/iTunesShowDelegate.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class CleanReportVC;
class ImageButton;
class ProgereeParentView;
class QLabel;
class QStackedLayout;
class QTimer;
class SelectFilleViewController;
class iTunesCleanProgressViewController;
class iTunesShowVC;

// The iTunes junk tool: the start page (title, description, scan), the scan
// with its bar and path line, the summary, the detail page with the five
// categories, the clean through the shared cleaning screen with this tool's
// clean pane, and the clean-done page with the bytes that really left the
// disk. Main thread only; the scan and the clean run on the global queue.
class iTunesViewController : public ToolBaseViewController,
                             public SelectFilleDelegate,
                             public CleanReportDelegate,
                             public iTunesShowDelegate
{
    Q_OBJECT
public:
    enum Mode { StartPage = 0, DetailPage = 1, Cleaning = 2 };

    explicit iTunesViewController(QObject *parent = nullptr);
    ~iTunesViewController() override;

    void start() override;
    void exit() override;
    bool hasScanData() override;

    // Buttons.
    void onScan();
    void onStop();
    void onBack();
    // With fromDetail the clean was started on the detail page, which comes back after it.
    void onClean(bool fromDetail = false);
    void onCleanOnDetail() { reallyClean(); }
    void onCleanStop();
    void onDone() { handleDone(); }
    void onNewRestart();
    void onRestart();

    // SelectFilleDelegate
    void enterDetailViewForScan() override;
    // iTunesShowDelegate
    void allHasCheck(bool any) override;
    void updateWithIgnore() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // The clean pane's "Detail".
    void backFromReomve() { handleDone(); }

    Mode uiMode() const { return m_uiMode; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    // The result of the clean that ran last, once its worker returned.
    CleanResultPtr cleanResult() const { return m_result; }

    // Parts, for tests.
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    iTunesShowVC *detailVC() const;
    iTunesCleanProgressViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    CleanReportVC *cleanReportVC() const;
    QWidget *parentView() const { return m_parentView; }
    QWidget *detailParentView() const { return m_detailParentView; }
    QWidget *cleanPage() const { return m_cleanPage; }
    QWidget *cleanParentView() const { return m_cleanParentView; }
    QWidget *currentPage() const;
    // A page is sliding in.
    bool isSliding() const { return m_sliding > 0; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *newRestartButton() const { return m_newRestartButton; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    ProgereeParentView *scanProgressView() const { return m_scanProgressView; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    QWidget *scanImageView() const { return m_scanImageView; }
    QWidget *secondCleanImage() const { return m_secondCleanImage; }
    QWidget *doneImage() const { return m_doneImage; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    // The delay between the scan worker's end and the summary, in ms (tests).
    int lastScanEndDelay() const { return m_lastScanEndDelay; }

protected:
    QWidget *loadView() override;

private:
    void buildStartPage();
    void buildDetailPage();
    void buildCleanPage();
    void scanUI();
    void scanFinish();
    void showSummary();
    void setSelectSizeString();
    void reallyClean();
    void storeResult(quint64 clean, const CleanResultPtr &result);
    void endCleanIfReady();
    void endClean();
    void handleDone();
    void makeDetailPage();
    // Slides the page in (0.4 s), from the right when it lies after the shown one.
    void showPage(QWidget *page);
    // The pulse tick: the glows behind the main buttons follow the shared pulse.
    void animi();
    QWidget *makeGlow(QWidget *parent);
    bool isDoingMemory() const;

    Mode m_uiMode = StartPage;
    // A Stop ended the last scan: its results say so until the next one.
    bool m_scanStopped = false;
    bool m_cleanOnDetail = false;
    quint64 m_cleanNumber = 0;
    CleanResultPtr m_result;
    bool m_cleanFinishCalled = false;
    int m_lastScanEndDelay = -1;
    int m_sliding = 0;
    QTimer *m_timer = nullptr;

    QWidget *m_page = nullptr;
    QStackedLayout *m_pages = nullptr;
    SelectFilleViewController *m_selectFileVC = nullptr;
    QPointer<iTunesShowVC> m_detailVC;
    iTunesCleanProgressViewController *m_cleanProgressVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_parentView = nullptr;
    ImageButton *m_scanButton = nullptr;
    QWidget *m_scanImageView = nullptr;
    QWidget *m_secondCleanImage = nullptr;
    QWidget *m_doneImage = nullptr;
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
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    ImageButton *m_doneButton = nullptr;
    ImageButton *m_cleanRestartButton = nullptr;
};

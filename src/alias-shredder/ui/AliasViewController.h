#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>

#include "alias-shredder/ui/AliasDetailDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class AliasCleanProgressViewController;
class AliasDetailViewController;
class AliasReportView;
class AliasScanProgressViewController;
class ImageButton;
class ProgereeParentView;
class QLabel;
class SelectFilleViewController;

// The alias finder's screen: the user picks folders, the alias engine walks
// them on the global queue, the results page lists broken and valid aliases
// to check, re-point or remove, and the report shows what a clean could not
// remove. The screen holds no file logic: the walk, the clean and the
// re-pointing are the engine's. Main thread only.
class AliasViewController : public ToolBaseViewController, public SelectFilleDelegate, public AliasDetailDelegate
{
    Q_OBJECT
public:
    // What the first page shows.
    enum class FirstPage { Folders, Scanning, Cleaning, Report };

    explicit AliasViewController(QObject *parent = nullptr);
    ~AliasViewController() override;

    // The tool-screen contract.
    QWidget *getTopView() override;
    QWidget *getBottomView() override;
    QWidget *getWCTopView() override;
    void start() override;
    void exit() override;

    // Buttons.
    void onScan();
    void onStop();
    void onDetail();
    void onBack();
    void onRestart() { onBack(); }
    void onClean() { clean(false); }
    void onCleanOnDetail();
    void onDone();
    void onNewRestart();
    void onBackHome();
    void onAddFile();
    void onRemoveFile();

    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    void enterDetailViewForScan() override;
    // AliasDetailDelegate
    void allHasCheck(bool any) override;

    // State and parts, for tests.
    QStringList files() const { return m_files; }
    bool isAniming() const { return m_isAniming; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    qint64 cleanSize() const { return m_cleanSize; }
    // What the last removal's engine handed back, once it reached this thread.
    CleanResultPtr cleanResult() const { return m_cleanResult; }
    FirstPage firstPage() const { return m_firstPage; }
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    AliasScanProgressViewController *scanProgressVC() const { return m_scanProgressVC; }
    AliasCleanProgressViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    AliasDetailViewController *detailVC() const { return m_detailVC; }
    AliasReportView *reportView() const { return m_reportView; }
    ProgereeParentView *scanProgressView() const { return m_scanProgressView; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    ImageButton *scanButton() const { return m_scanButton; }
    QWidget *scanView() const { return m_scanView; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ImageButton *doneButton() const { return m_doneButton; }
    ImageButton *newRestartButton() const { return m_newRestartButton; }
    ImageButton *backButton() const { return m_backButton; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    // The tool's name and what runs, over the scan's and the removal's rows.
    QWidget *scanDetailView() const { return m_scanDetailView; }
    QWidget *cleanDetailView() const { return m_cleanDetailView; }
    QWidget *parentView() const { return m_parentView; }
    QWidget *detailParentView() const { return m_detailParentView; }

protected:
    QWidget *loadView() override;

private:
    void buildBottomBar();
    void buildTopStrip();
    void setFirstPage(FirstPage page);
    void scanEnd();
    void clean(bool fromDetail);
    void startCleanJob();
    // The engine's removal returned: the work ends, the bar runs out, then cleanEnd.
    void removalEnded(const CleanResultPtr &result);
    void cleanEnd(const CleanResultPtr &done);
    // Hands a job's end to `end` once the bar has run to its end.
    void finishBar(ProgereeParentView *bar, std::function<void()> end);
    void setSelectSizeString();
    void updateBottomBar();
    void layoutPage();
    void layoutBottomBar();
    void layoutTopStrip();
    int pageWidth() const;

    bool m_cleanOnDetail = false;
    bool m_isAniming = false;
    qint64 m_cleanSize = 0;
    CleanResultPtr m_cleanResult;
    FirstPage m_firstPage = FirstPage::Folders;
    QStringList m_files;

    SelectFilleViewController *m_selectFileVC = nullptr;
    AliasScanProgressViewController *m_scanProgressVC = nullptr;
    AliasCleanProgressViewController *m_cleanProgressVC = nullptr;
    AliasDetailViewController *m_detailVC = nullptr;
    AliasReportView *m_reportView = nullptr;

    QWidget *m_page = nullptr;
    QWidget *m_parentView = nullptr;
    QWidget *m_fileSlectView = nullptr;
    QWidget *m_scanPregressListParentView = nullptr;
    QWidget *m_cleanListProgressParent = nullptr;
    QWidget *m_reportParentView = nullptr;
    QWidget *m_detailParentView = nullptr;
    QWidget *m_scanView = nullptr;
    QWidget *m_scanDetailView = nullptr;
    QWidget *m_cleanDetailView = nullptr;
    ImageButton *m_scanButton = nullptr;

    QWidget *m_bottomView = nullptr;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_scanProgressParentView = nullptr;
    ProgereeParentView *m_scanProgressView = nullptr;
    ImageButton *m_stopButton = nullptr;
    QWidget *m_cleanProgressParentView = nullptr;
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_removeButton = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;
    ImageButton *m_doneButton = nullptr;
    ImageButton *m_newRestartButton = nullptr;

    QWidget *m_topArea = nullptr;
    QWidget *m_detailTopView = nullptr;
    ImageButton *m_backButton = nullptr;
    QLabel *m_detailTopTitle = nullptr;
    QLabel *m_detailTopDes = nullptr;
    QWidget *m_wcTopView = nullptr;
    ImageButton *m_backHomeButton = nullptr;
};

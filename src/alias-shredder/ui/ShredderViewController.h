#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>

#include "alias-shredder/ui/ShredderCleanProgressDelegate.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class CleanReportVC;
class ImageButton;
class ProgereeParentView;
class QLabel;
class SelectFilleViewController;
class ShredderCleanProgressViewController;
struct AlertResult;

// The shredder's screen: the user collects files and folders in the folder
// panel (also from drops and the file manager's service), confirms, and the
// shredder engine overwrites and deletes them on the global queue while the
// cleaning screen and the progress pane show the run. The run ends once both
// the cleaning screen has finished and the engine's result is in, whichever
// comes last. Main thread only.
class ShredderViewController : public ToolBaseViewController,
                               public SelectFilleDelegate,
                               public CleanReportDelegate,
                               public ShredderCleanProgressDelegate
{
    Q_OBJECT
public:
    explicit ShredderViewController(QObject *parent = nullptr);
    ~ShredderViewController() override;

    // The tool-screen contract.
    QWidget *getBottomView() override;
    QWidget *getWCTopView() override;
    void start() override;
    void exit() override;
    void addFiles(const QStringList &paths) override;

    // Buttons.
    void onShredder();
    void onStop();
    void onDone();
    void onBackHome();
    void onAddFile();
    void onRemoveFile();
    // The question's answer.
    void alertDidEnd(const AlertResult &result);
    // Starts the run without asking.
    void reallyShreder();

    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // ShredderCleanProgressDelegate
    void backFromReomve() override { onDone(); }

    // State and parts, for tests.
    QStringList files() const { return m_files; }
    // The items of the run under way or the last one, after the reduction.
    QStringList jobItems() const { return m_jobItems; }
    CleanResultPtr cleanResult() const { return m_cleanResult; }
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    ShredderCleanProgressViewController *cleanVC() const { return m_cleanVC; }
    CleanReportVC *cleanReportVC() const { return m_cleanReportVC; }
    ImageButton *shredderButton() const { return m_shredderButton; }
    QWidget *scanTextView() const { return m_scanTextView; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    ProgereeParentView *progressView() const { return m_progressView; }
    QWidget *fileSlectView() const { return m_fileSlectView; }
    QWidget *listParentView() const { return m_listParentView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    QWidget *cleanView() const { return m_cleanView; }
    // The tool's name and what it does, over the cleaning screen of a run.
    QWidget *shredderView() const { return m_shredderView; }

protected:
    QWidget *loadView() override;

private:
    void storeResult(quint64 run, const CleanResultPtr &result);
    // The chosen folders' content sizes, once measured, on the cleaning rows.
    void showFolderSizes(const QHash<QString, qint64> &sizes);
    void endIfReady();
    void endRun();
    void layoutPage();
    void layoutBottomBar();
    // The heading and, below it, the cleaning screen in the clean view.
    void placeCleanView(int width, int height);
    int pageWidth() const;

    QStringList m_files;
    QStringList m_jobItems;
    CleanResultPtr m_cleanResult;
    // Each run has its number; a late result of an earlier run is dropped.
    quint64 m_run = 0;
    bool m_cleanFinishCalled = false;
    // The removal has returned but the page has not yet shown its end.
    bool m_ending = false;
    bool busy() const { return isDoing() || m_ending; }

    SelectFilleViewController *m_selectFileVC = nullptr;
    ShredderCleanProgressViewController *m_cleanVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_page = nullptr;
    QWidget *m_noCleanView = nullptr;
    QWidget *m_fileSlectView = nullptr;
    QWidget *m_listParentView = nullptr;
    QWidget *m_cleanView = nullptr;
    QWidget *m_shredderView = nullptr;
    QWidget *m_scanTextView = nullptr;
    ImageButton *m_shredderButton = nullptr;
    QLabel *m_eraseText = nullptr;
    ImageButton *m_doneButton = nullptr;

    QWidget *m_bottomView = nullptr;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_progressParentView = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    ImageButton *m_stopButton = nullptr;

    QWidget *m_wcTopView = nullptr;
    ImageButton *m_backHomeButton = nullptr;
};

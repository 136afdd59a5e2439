#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "photos/ImageArray.h"
#include "photos/ui/ImageBrowserViewDelegate.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/InfoWCDelegate.h"
#include "photos/ui/PhotoGroupCounts.h"
#include "photos/ui/SweepBrowserPreview.h"
#include "photos/ui/SweepBrowserRows.h"
#include "photos/ui/SweepPhotoActions.h"

class CustomerPreviewView;
class ImageBrowserView;
class CustomTableRowView;
class IndexButton;

class PathControl;
class QFrame;
class QLabel;
class SweepRowList;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;
class SelectByBusyBar;
class SweepImageScanner;
class SweepImageShowDelegate;

// The results browser of the similar photos tool. Groups on the left; on the
// right either every shown photo in one grid with a header per group (grid
// mode) or the photos of the selected group as a list beside a large preview
// and the photo's path (table mode). The user checks photos one by one, by
// group, by shift range, by dragging or by rule, sorts groups and photos,
// acts on one photo from its menu and removes the checked photos in place.
//
// Every list reads the engine's groups at each refresh (showGroup() is a
// sorted copy of the engine's list, showImage() the shown photos flattened).
// Main thread only; an in-browser clean of 100 photos or more removes the
// files on a worker while the lists take no input, and edits the groups back
// on the main thread.
//
// Creation order: construct, setDelegate, setIzoom, setScanner, then embed.
class SweepImageShowVC : public QWidget, public ImageBrowserViewDelegate, public InfoWCDelegate
{
    Q_OBJECT
public:
    // Runs a block off the main thread (tests put their own in place).
    using Executor = std::function<void(std::function<void()>)>;
    // From this many photos on, the in-browser clean leaves the main thread.
    static constexpr int kBackgroundCleanCount = 100;

    explicit SweepImageShowVC(QWidget *parent = nullptr);
    ~SweepImageShowVC() override;

    // Not owned.
    void setDelegate(SweepImageShowDelegate *delegate) { m_delegate = delegate; }
    // The grid zoom, before the browser loads.
    void setIzoom(double zoom) { m_izoom = zoom; }
    // Not owned; loads the browser the first time.
    void setScanner(SweepImageScanner *scanner);
    void setZoom(double zoom);
    void reloadData();

    static void setCleanExecutor(Executor executor);

    // ---- State --------------------------------------------------------
    SweepImageScanner *scanner() const { return m_scanner; }
    ImageArrayList showGroup() const { return m_showGroup; }
    CustomerImageList showImage() const { return m_showImage; }
    bool isGridMode() const { return m_gridMode; }
    int selectedGroupRow() const { return m_selectRow; }
    int sort() const { return m_sort; }
    bool desc() const { return m_desc; }
    // The matching level: 0.18, 0.08 or 0.04 by "SWEEP_SLIMIAR", times the menu's factor.
    double matchingLevel() const { return m_level * m_levelFactor; }
    static double slimilarValue();
    bool isCleaning() const { return m_cleaning; }

    // ---- Counting -----------------------------------------------------
    static qint64 selectCount(const CustomerImageList &photos) { return PhotoGroupCounts::selectCount(photos); }
    // 0 none, 1 some, 2 all of the group's photos checked.
    static int groupCheckState(const ImageArrayPtr &group) { return PhotoGroupCounts::groupCheckState(group); }
    qint64 selectImagesCount() const;
    qint64 selectImageSize() const;
    static CustomerImagePtr showImageForArray(const ImageArrayPtr &group, int index)
    {
        return PhotoGroupCounts::showImageForArray(group, index);
    }
    static int showIndexForArray(const ImageArrayPtr &group, const CustomerImagePtr &photo)
    {
        return PhotoGroupCounts::showIndexForArray(group, photo);
    }
    // The status line of a photo: path | w x h | size | created.
    static QString statusText(const CustomerImagePtr &photo) { return PhotoGroupCounts::statusText(photo); }

    // ---- Actions (buttons and menus) ------------------------------------
    void onCheck(int row);
    void onCheckWithTable(int row);
    void onBrowser();
    void onTable();
    void onZoomIn();
    void onZoomOut();
    void onZoom();
    void onSortCount();
    void onSortSize();
    void onSortDate();
    void onAscending();
    void onDscending();
    void onFileSortName();
    void onFileSortSize();
    void onFileSortDate();
    void onFIleAscending();
    void onFIleDescending();
    void onHigh();
    void onMiddle();
    void onLow();
    void onRemoveTrash();
    void onRemoveImmeddiate();
    void onSmart();
    void onAutoSelect();
    void onNewestSelect();
    void onOldestSelect();
    void onNoneSelect();
    // Ends a Select By Smart at work: no tick changes, the bar says so.
    void stopSelectBy();
    void onFinder() { SweepPhotoActions::onFinder(*this); }
    void onViewer() { SweepPhotoActions::onViewer(*this); }
    void onMove() { SweepPhotoActions::onMove(*this); }
    void onCopy() { SweepPhotoActions::onCopy(*this); }
    void onRemove() { SweepPhotoActions::onRemove(*this); }
    void onInfo() { SweepPhotoActions::onInfo(*this); }
    void onClean();
    void onContinue();
    void onHome();
    void onBack();
    void onCancel();
    // Grid selection toggle: all checked when any is unchecked, else none.
    void setSelectToCustomSelect();
    // Selects a row of the group list or of the photo table, as a click does.
    void selectGroupRow(int row);
    void selectPhotoRow(int row);
    // The photo the menu acts on; null when nothing is selected.
    CustomerImagePtr actedPhoto() const;

    // ---- Parts --------------------------------------------------------
    ImageBrowserView *grid() const { return m_grid; }
    SweepRowList *groupList() const { return m_groupList; }
    SweepRowList *photoTable() const { return m_photoTable; }
    // What the painted rows show: check state 0 none, 1 some, 2 all.
    int groupBoxState(int row) const { return SweepBrowserRows::groupCheckState(*this, row); }
    QString groupCountText(int row) const { return SweepBrowserRows::groupCountText(*this, row); }
    int photoBoxState(int row) const { return SweepBrowserRows::photoCheckState(*this, row); }
    QString photoNameText(int row) const { return SweepBrowserRows::photoNameText(*this, row); }
    QPixmap photoThumbnail(int row) const { return SweepBrowserRows::photoThumbnail(*this, row); }
    // How many times photo rows were filled since creation.
    int photoRowFills() const { return m_photoRowFills; }
    CustomerPreviewView *previewView() const { return m_preview; }
    PathControl *pathControl() const { return m_pathVC; }
    QString pathBarText() const { return m_pathBarPath; }
    QLabel *previewSizeLabel() const { return m_previewSize; }
    QFrame *frameLine() const { return m_frameLine; }
    QWidget *previewArea() const { return m_previewArea; }
    QLabel *noContentView() const { return m_noContent; }
    QWidget *imageArea() const { return m_imageArea; }
    QWidget *zoomControls() const { return m_zoomControls; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    QLabel *recommendImage() const { return m_recommend; }
    InfoWC *infoWC() const { return m_infoWC; }
    // Shown while the completion sheet is up.
    QWidget *completionSheet() const { return m_sheetCover; }
    QFrame *sheetPanel() const { return m_sheet; }
    QLabel *reportCountText() const { return m_reportCount; }
    QLabel *reportSizeText() const { return m_reportSize; }
    // The photos that stayed, each with why; hidden when all went.
    QLabel *reportStayedText() const { return m_reportStayed; }
    QMenu *photoMenu() const { return m_photoMenu; }
    QAction *removeAction() const { return m_removeAction; }
    QMenu *sortMenu() const { return m_sortMenu; }
    QMenu *fileSortMenu() const { return m_fileSortMenu; }
    QMenu *matchMenu() const { return m_matchMenu; }
    QMenu *removeModeMenu() const { return m_removeMenu; }
    QPushButton *backButton() const { return m_backButton; }
    QToolButton *matchButton() const { return m_matchButton; }
    QToolButton *removeModeButton() const { return m_removeButton; }
    QToolButton *fileSortButton() const { return m_fileSortButton; }
    QPushButton *cleanButton() const { return m_cleanButton; }
    QPushButton *gridButton() const { return m_gridButton; }
    QPushButton *tableButton() const { return m_tableButton; }
    // Shown while Select By Smart works off the main thread, and after its Stop.
    SelectByBusyBar *selectByBusy() const { return m_selectByBusy; }

    // ---- Grid data and mouse (ImageBrowserViewDelegate) ----------------
    int numberOfItems() const override { return int(m_showImage.size()); }
    CustomerImagePtr itemAtIndex(int index) const override { return m_showImage.value(index); }
    int numberOfGroups() const override { return int(m_showGroup.size()); }
    int groupStart(int group) const override;
    int groupLength(int group) const override;
    QString groupHeader(int group) const override;
    void selectImages(bool check) override;
    void setSelectToCustomSelect2(int lastSelected) override;
    void selctImageArray(const QList<int> &indexes) override;
    void selctImageForInfo(const CustomerImagePtr &photo) override;
    void cellWasDoubleClicked(int index) override;

    // ---- Information window (InfoWCDelegate) ---------------------------
    void changeName() override { SweepPhotoActions::changeName(*this); }
    void closeWindow() override;

signals:
    // The back button, or Home on the completion sheet.
    void backRequested();
    // A clean of 100 photos or more began or ended on its worker.
    void cleaningChanged(bool cleaning);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pieces that build, fill and act for the browser work on its state.
    friend class SweepBrowserBuilder;
    friend class SweepBrowserClean;
    friend class SweepBrowserPreview;
    friend class SweepBrowserRows;
    friend class SweepBrowserSelectBy;
    friend class SweepPhotoActions;

    struct CleanOutcome
    {
        CustomerImageList removed;
        qint64 size = 0;
        // Each photo that stayed: its name and the remover's reason (English).
        QList<QPair<QString, QString>> stayed;
        // Each photo moved to a Trash on another disk that did not keep all
        // it carried: its name and what was not kept.
        QList<QPair<QString, QString>> notKept;
    };

    void loadView();
    void scanFinish();
    void searchImages();
    void sortData();
    void setSelectCountText();
    void reloadGroupRows() { SweepBrowserRows::reloadGroupRows(*this); }
    void fillGroupRow(int row) { SweepBrowserRows::fillGroupRow(*this, row); }
    void reloadPhotoRows() { SweepBrowserRows::reloadPhotoRows(*this); }
    void fillPhotoRow(int row) { SweepBrowserRows::fillPhotoRow(*this, row); }
    void groupSelectionChanged(int row);
    void photoSelectionChanged(int row);
    void previewPhoto(const CustomerImagePtr &photo) { SweepBrowserPreview::previewPhoto(*this, photo); }
    void clearPreview() { SweepBrowserPreview::clearPreview(*this); }
    void setLineFrame() { SweepBrowserPreview::setLineFrame(*this); }
    void scrollGridToGroup(int row);
    void loadFinish(const CustomerImagePtr &photo) { SweepBrowserRows::loadFinish(*this, photo); }
    void applyRule(int type);
    void markGroupType(const ImageArrayPtr &group);
    void readRemoveMode();
    void finishClean(const CleanOutcome &outcome);
    void showCleanReport(const CleanOutcome &outcome);
    void setInputEnabled(bool enabled);
    void placeSheet();
    void setGroupSort(int key);
    void setGroupDesc(bool desc);
    void setFileSort(int key);
    void setFileDesc(bool desc);
    void setMatching(int item, double factor);
    // The group the lists show, null when none is selected.
    ImageArrayPtr selectedGroup() const;

    SweepImageScanner *m_scanner = nullptr;
    SweepImageShowDelegate *m_delegate = nullptr;
    double m_izoom = 0.5;
    bool m_loaded = false;
    ImageArrayList m_showGroup;
    CustomerImageList m_showImage;
    int m_sort = 0;
    bool m_desc = false;
    bool m_gridMode = true;
    int m_selectRow = 0;
    int m_photoRow = -1;
    bool m_oneShot = false;
    bool m_reloading = false;
    bool m_cleaning = false;
    qint64 m_previewWidth = 0;
    qint64 m_previewHeight = 0;
    double m_level = 0.08;
    double m_levelFactor = 1.0;
    int m_photoRowFills = 0;
    // The photo table's thumbnails at row size, made when first painted.
    QHash<const CustomerImage *, QPixmap> m_photoThumbs;
    QString m_pathBarPath;

    QWidget *m_functionBar;
    QWidget *m_progressArea;
    QPushButton *m_backButton;
    QPushButton *m_gridButton;
    QPushButton *m_tableButton;
    QToolButton *m_sortButton;
    QMenu *m_sortMenu;
    QToolButton *m_fileSortButton;
    QMenu *m_fileSortMenu;
    QToolButton *m_matchButton;
    QMenu *m_matchMenu;
    QToolButton *m_ruleButton;
    QMenu *m_ruleMenu;
    QPushButton *m_smartButton;
    QWidget *m_zoomControls;
    QSlider *m_zoomSlider;
    SweepRowList *m_groupList;
    QWidget *m_imageArea;
    QWidget *m_gridContainer;
    ImageBrowserView *m_grid;
    QWidget *m_tableContainer;
    SweepRowList *m_photoTable;
    QWidget *m_previewArea;
    QFrame *m_frameLine;
    CustomerPreviewView *m_preview = nullptr;
    QWidget *m_pathContainer;
    PathControl *m_pathVC = nullptr;
    QLabel *m_previewSize;
    QLabel *m_noContent;
    QWidget *m_bottomBar;
    QToolButton *m_removeButton;
    QMenu *m_removeMenu;
    QLabel *m_recommend;
    QPushButton *m_cleanButton;
    QMenu *m_photoMenu;
    QAction *m_removeAction = nullptr;
    QWidget *m_sheetCover;
    QFrame *m_sheet;
    QLabel *m_sheetTitle;
    QLabel *m_reportCount;
    QLabel *m_reportSize;
    QLabel *m_reportStayed;
    QPushButton *m_continueButton;
    QPushButton *m_homeButton;
    QPointer<InfoWC> m_infoWC;
    SelectByBusyBar *m_selectByBusy = nullptr;
    std::shared_ptr<std::atomic_bool> m_selectByStop;
    // Tells a Select By run's answer from a later run's.
    quint64 m_selectByRun = 0;
    QObject m_observer;
};

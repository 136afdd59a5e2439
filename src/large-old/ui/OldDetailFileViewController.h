#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "large-old/OldType.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/PathControl.h"
#include "public/ui/PathControlDelegate.h"

class CustomTableCellView;
class DataSource;
class DropListViewController;
class ImageButton;
class ImageView;
class OldFileCell;
class OldFileList;
class QAbstractButton;
class QLabel;
class QMenu;

// One display group's files: a painted line per record (OldFileList) with its
// box, icon, name and size, and the mark of what a removal left. A hovered line shows the
// file's path bar and Show in Finder, Viewer and Ignore; a right click offers
// Finder and Viewer. The group's select-all, select-none and partly-selected
// buttons and the sort drop-down (size, name or selection, either way) sit
// above the list. The pane keeps its own sort choice and makes it the shared
// one just before it sorts. Main thread only, between scans.
class OldDetailFileViewController : public QWidget, public DropListViewControllerDelegate, public PathControlDelegate
{
    Q_OBJECT
public:
    explicit OldDetailFileViewController(QWidget *parent = nullptr);
    ~OldDetailFileViewController() override;

    // Shows the group's records, sorted by the pane's choice; nullptr empties the pane.
    void setGroup(const OldTypePtr &group);
    OldTypePtr group() const { return m_group; }
    // Redraws the lines and buttons after a check changed elsewhere.
    void refreshChecks();
    void setScrollViewHidden(bool hidden);
    // The sort drop-down's first state; the choice itself stays.
    void resetUI();

    // Actions.
    void onCheck(int row, bool checked);
    void onCheckAll();
    void onDecheckAll();
    void onFinder(int row);
    void onViewer(int row);
    void onIgnore(int row);
    void onFinderOnRight();
    void onViewerOnRight();
    // Puts the path on "OldIgnoreList" and takes the record out of every group.
    void addIgnore(const CustomFileInfoPtr &file);
    // The context menu for a right click at a line (-1: outside every line).
    QMenu *contextMenuForRow(int row);

    // Scrolling ends the hover; so does the path bar.
    void tableClipBoundsChanged();
    void goFolder() override;

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void dropUp() override;
    void noDropDown() override;

    // State and parts, for the results page and tests.
    std::shared_ptr<DataSource> ascData() const { return m_ascData; }
    int currentRow() const { return m_currentRow; }
    PathControl *pathVC() const { return m_pathVC; }
    // The record names in shown order.
    QStringList shownNames() const;
    // The live line under the mouse, if any.
    OldFileCell *hoveredRow() const;
    OldFileList *list() const { return m_list; }
    DropListViewController *dropList() const { return m_dropList; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    QWidget *emptyView() const { return m_okImage; }
    QLabel *emptyText() const { return m_okTitleView; }
    QLabel *emptyDetailText() const { return m_okDetailView; }
    ImageView *emptyImage() const { return m_okImageView2; }

    // Told after every check change, and after an ignore.
    void setCheckChanged(std::function<void()> changed) { m_checkChanged = std::move(changed); }
    void setIgnored(std::function<void()> ignored) { m_ignored = std::move(ignored); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildCells();
    void hoverChanged(OldFileCell *previous, OldFileCell *current);
    void enter();
    void setButtonsFromStatus();
    void endHover();
    void layoutParts();
    CustomFileInfoPtr fileAt(int row) const;

    OldTypePtr m_group;
    std::shared_ptr<DataSource> m_ascData;
    QPointer<PathControl> m_pathVC;
    int m_currentRow = -1;
    int m_rightRow = -1;
    DropListViewController *m_dropList;
    ImageButton *m_dropButton;
    OldFileList *m_list;
    ImageButton *m_allCheckButton;
    ImageButton *m_allDecheckButton;
    ImageButton *m_halfSelectButton;
    QWidget *m_okImage;
    ImageView *m_okImageView2;
    QLabel *m_okTitleView;
    QLabel *m_okDetailView;
    QMenu *m_contextMenu;
    std::function<void()> m_checkChanged;
    std::function<void()> m_ignored;
};

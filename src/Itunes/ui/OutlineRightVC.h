#pragma once

#include <QPointer>
#include <memory>

#include "public/ScaneOuputObject.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/PathControlDelegate.h"
#include "public/ui/RightBaseVC.h"

class DataSource;
class DropListViewController;
class ImageButton;
class PathControl;
class QLabel;
class QMenu;
class QVariantAnimation;
class QTreeWidget;
class QTreeWidgetItem;

// The result pane of a grouped iTunes junk category (device backups, software
// updates): an always-expanded list of groups with their members, each with a
// check box and the size; a hovered member shows its path bar and the Show in
// Finder, info and Ignore buttons; a sort drop-down (size, name, selection),
// a context menu, an animated description panel that "iTunesTipShow" hides,
// and the category's select-all control. The flat pane (TableRightVC) is this
// pane without groups and with item icons. Main thread only; the pane edits
// only check flags, and the ignore list through the detail page's engine.
class OutlineRightVC : public RightBaseVC, public DropListViewControllerDelegate, public PathControlDelegate
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 35;
    static constexpr int tipHeight = 160;

    explicit OutlineRightVC(QObject *parent = nullptr);
    ~OutlineRightVC() override;

    // The pane's view, made on first use.
    QWidget *loadView();

    void update() override;
    void updateWithCheck() override;
    void reloadData();

    // The description panel: hidden when "iTunesTipShow" is YES.
    bool tipShown() const;
    void onTip(bool show);
    // Lays the panel out, sliding when animated; an animated request while
    // one runs is dropped.
    void showTip(bool show, bool animated);
    bool isTipAnimating() const { return m_animi; }

    // The Ignore of a row: asks first unless "IgnoreWarningHidden" is set.
    void onAddIgnore(const ScaneOuputObjectPtr &item);
    // Stores the path in "iTunesIgnoreList" and takes the item out of the results.
    void addIgnore(const ScaneOuputObjectPtr &item);

    // A row's box was clicked: a group that is fully or partly checked goes
    // all off, else all on; a member toggles.
    void onCheckItem(const ScaneOuputObjectPtr &item);
    void onCheckAll(bool check);

    // Hover: one row at a time shows its path bar and buttons.
    void enterCell(QTreeWidgetItem *row);
    void exitCell(QTreeWidgetItem *row);
    void tableClipBoundsChanged();
    void onFinder(const ScaneOuputObjectPtr &item);
    void onViewer(const ScaneOuputObjectPtr &item);

    // The context menu for a row, its actions enabled for that row.
    QMenu *menuFor(QTreeWidgetItem *row);
    void onFinderOnRight();
    void onViewerOnRight();
    void onAddIgnoreOnRight();

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void noDropDown() override;
    void dropUp() override;

    // For tests.
    QTreeWidget *outlineView() const { return m_tree; }
    QWidget *descriptionPanel() const { return m_tipPanel; }
    QLabel *warningIcon() const { return m_warningIcon; }
    ImageButton *tipButton() const { return m_tipButton; }
    QLabel *noItemLabel() const { return m_noItemText; }
    ImageButton *checkAllButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    DropListViewController *dropList() const { return m_dropList; }
    DataSource *ascData() const { return m_ascData.get(); }
    QTreeWidgetItem *rowOf(const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectPtr itemOf(const QTreeWidgetItem *row) const;
    // The top-level items in the order shown.
    ScaneOuputObjectList shownItems() const;
    QTreeWidgetItem *currentRow() const;
    PathControl *pathBar() const;
    // A row's parts, null where the row has none.
    QLabel *sizeLabel(QTreeWidgetItem *row) const;
    ImageButton *finderButton(QTreeWidgetItem *row) const;
    ImageButton *viewerButton(QTreeWidgetItem *row) const;
    ImageButton *ignoreButton(QTreeWidgetItem *row) const;
    QList<ImageButton *> ignoreButtons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The flat variant shows every item as a row of its own with its icon.
    virtual bool isFlat() const { return false; }
    virtual bool showsWarningIcon() const { return true; }
    // The tree's context menu ignores at once; the flat one asks first.
    virtual bool asksBeforeIgnoreOnRight() const { return false; }
    virtual void decorate(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectList data() const;
    void reloadRows();
    void leaveHover();

private:
    struct Row
    {
        QTreeWidgetItem *row = nullptr;
        ScaneOuputObjectPtr item;
        // The row's widget in the second column; the pane filters its events.
        QWidget *tail = nullptr;
        QWidget *idle = nullptr;
        QWidget *hover = nullptr;
        QWidget *pathHost = nullptr;
        QLabel *size = nullptr;
        ImageButton *finder = nullptr;
        ImageButton *viewer = nullptr;
        ImageButton *ignore = nullptr;
    };
    QTreeWidgetItem *makeRow(const ScaneOuputObjectPtr &item, QTreeWidgetItem *parentRow);
    QWidget *makeTail(Row &row, bool hoverable);
    const Row *rowFor(const QTreeWidgetItem *row) const;
    void setHover(int rowIndex, bool enter);
    void refreshChecks();
    void setCheckButton();
    void layoutTip();
    void layoutDropList();
    void setSortRowsShown(bool shown);
    void notifyCheck();
    ScaneOuputObjectPtr clickedItem() const;

    QPointer<QWidget> m_root;
    QWidget *m_dataShowView = nullptr;
    QTreeWidget *m_tree = nullptr;
    // The list's viewport, whose events the pane filters; compared, never used.
    QWidget *m_viewport = nullptr;
    QWidget *m_tipPanel = nullptr;
    QLabel *m_warningIcon = nullptr;
    ImageButton *m_tipButton = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    QLabel *m_headerText = nullptr;
    QLabel *m_noItemText = nullptr;
    DropListViewController *m_dropList = nullptr;
    ImageButton *m_dropCover = nullptr;
    std::shared_ptr<DataSource> m_ascData;
    QVariantAnimation *m_tipAnimation = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<PathControl> m_pathVC;
    QList<Row> m_rows;
    ScaneOuputObjectList m_shown;
    int m_currentRow = -1;
    ScaneOuputObjectPtr m_clickedItem;
    bool m_animi = false;
    bool m_filling = false;
};

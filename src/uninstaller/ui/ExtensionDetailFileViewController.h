#pragma once

#include <QList>
#include <QPointer>
#include <memory>

#include "public/DataSource.h"
#include "public/ui/PathControl.h"
#include "public/ui/PathControlDelegate.h"
#include "public/ui/RightBaseVC.h"
#include "uninstaller/AppItem.h"

class CustomTableCellView;
class DisableScrollView;
class ExtensionFileList;
class ImageButton;
class ImageView;
class QLabel;
class QMenu;
class QVariantAnimation;

// The items pane of the extensions screen: for one add-on kind its name,
// description and advice in a help tip, and an outline of its items with
// their rows (painted lines, see ExtensionFileList), each with a check box,
// size and, while hovered, a path bar with Finder and Viewer. It sorts the items, remembers whether the user closed
// the tip ("ExtesionTipShow") and tells the category list after every change
// of a check mark. A new pane is made whenever the chosen kind changes; check
// marks live in the items, so they outlast it. Main thread only.
class ExtensionDetailFileViewController : public RightBaseVC, public PathControlDelegate
{
    Q_OBJECT
public:
    static QString tipKey() { return QStringLiteral("ExtesionTipShow"); }
    static constexpr int topHeight = 35;
    static constexpr int tipHeight = 160;

    explicit ExtensionDetailFileViewController(QObject *parent = nullptr);
    ~ExtensionDetailFileViewController() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString dest() const { return m_dest; }
    void setDest(const QString &dest) { m_dest = dest; }
    QString dest2() const { return m_dest2; }
    void setDest2(const QString &dest2) { m_dest2 = dest2; }
    // The kind's items as the engine lists them now.
    AppItemList data() const { return m_data; }
    void setData(const AppItemList &data) { m_data = data; }
    // The items in the order the outline shows them.
    AppItemList showData() const { return m_showData; }
    std::shared_ptr<DataSource> ascData() const { return m_ascData; }

    // Builds the view on first use (name, texts and data set before).
    QWidget *loadView();
    // Right after the pane was installed.
    void updateView();
    // After a removal: the items as the engine has them now.
    void loadData();
    // Fills the outline with the shown items in one reset.
    void tableViewReloadData();

    // Actions.
    void onCheck(int line, bool on);
    void onFinder(const QString &path);
    void onView(const QString &path);
    void onFinderOnRight();
    void onViewerOnRight();
    void onSortByName();
    void onSortBySize();
    void onSortByDate();
    void onAscending();
    void onDescending();
    void onTip();
    void showTip(bool show, bool animate);

    void goFolder() override;
    // A scroll ends the hover.
    void tableClipBoundsChanged();

    // Parts, for tests.
    qint64 currentRow() const { return m_currentRow; }
    PathControl *pathVC() const { return m_pathVC; }
    bool tipAnimating() const { return m_tipAnimating; }
    ExtensionFileList *tableView() const { return m_tableView; }
    QWidget *dataShowView() const { return m_dataShowView; }
    QWidget *topView() const { return m_topView; }
    QWidget *noDataView() const { return m_noDataView; }
    QLabel *noDataText() const { return m_noDataText; }
    QWidget *tipView() const { return m_tipView; }
    DisableScrollView *scrollView() const { return m_scrollView; }
    ImageButton *helpTipButton() const { return m_helpTipButton; }
    QLabel *moduleNameText() const { return m_moduleNameText; }
    QLabel *moduleInfoText() const { return m_moduleInfoText; }
    QLabel *removeNoticeInfo() const { return m_removeNoticeInfo; }
    QWidget *allCheckButton() const { return m_allCheckButton; }
    QWidget *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *sortPopupButton() const { return m_sortPopupButton; }
    QMenu *sortMenu() const { return m_sortMenu; }
    QMenu *contextMenu() const { return m_contextMenu; }
    QLabel *sortText() const { return m_sortText; }
    ImageView *sortMenuImage() const { return m_sortMenuImage; }
    // The outline line of an item or of one of its rows; -1 when not shown.
    int lineOf(const AppItemPtr &item) const;
    int lineOf(const SubAppFileObjPtr &row) const;
    // The live cell of a line, as the mouse makes it: the line is scrolled
    // into view and hovered. Null for -1.
    CustomTableCellView *cellOf(int line) const;
    static ImageButton *checkBoxOf(CustomTableCellView *cell);
    static ImageButton *finderButtonOf(CustomTableCellView *cell);
    static ImageButton *viewerButtonOf(CustomTableCellView *cell);
    // Whether an item shows its rows as children.
    static bool isItemExpandable(const AppItemPtr &item);
    // The check image of an item: "select", "select-unselect" or "unselect".
    static QString checkImageOf(const AppItemPtr &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildTip();
    void buildOutline();
    void buildSortMenu();
    void layoutData();
    void tipFrames(bool shown, QRect *scroll, QRect *tip) const;
    void sortAndReload(QAction *chosen, int from, int to);
    void applySelectViews();
    void showEmptyState(bool empty);
    // Wires the live cell of the hovered line and gives it its path bar.
    void hoverChanged(CustomTableCellView *current);
    QString pathOf(int line) const;
    void tell();

    QString m_name;
    QString m_dest;
    QString m_dest2;
    AppItemList m_data;
    AppItemList m_showData;
    std::shared_ptr<DataSource> m_ascData;
    qint64 m_currentRow = -1;
    QPointer<PathControl> m_pathVC;
    bool m_tipAnimating = false;
    bool m_tipShown = true;
    int m_clickedLine = -1;

    QPointer<QWidget> m_root;
    QWidget *m_topView = nullptr;
    QWidget *m_dataShowView = nullptr;
    QWidget *m_noDataView = nullptr;
    QLabel *m_noDataText = nullptr;
    QWidget *m_tipView = nullptr;
    ImageButton *m_helpTipButton = nullptr;
    QLabel *m_moduleNameText = nullptr;
    QLabel *m_moduleInfoText = nullptr;
    QLabel *m_removeNoticeInfo = nullptr;
    ImageView *m_removeNoticeImage = nullptr;
    QWidget *m_allCheckButton = nullptr;
    QWidget *m_allDecheckButton = nullptr;
    QLabel *m_selectAllText = nullptr;
    QLabel *m_deselectAllText = nullptr;
    ImageButton *m_sortPopupButton = nullptr;
    QMenu *m_sortMenu = nullptr;
    QList<QAction *> m_sortItems;
    ImageView *m_sortMenuImage = nullptr;
    QLabel *m_sortText = nullptr;
    DisableScrollView *m_scrollView = nullptr;
    ExtensionFileList *m_tableView = nullptr;
    QMenu *m_contextMenu = nullptr;
    QPointer<QVariantAnimation> m_tipAnimation;
};

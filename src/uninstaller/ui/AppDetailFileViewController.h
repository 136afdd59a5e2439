#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "public/ui/PathControl.h"
#include "public/ui/PathControlDelegate.h"
#include "toolscreen/PopoverViewController.h"
#include "uninstaller/AppItem.h"

class AppDetailViewController;
class CustomTableCellView;
class DisableScrollView;
class ImageButton;
class ImageView;
class IndexButton;
class QLabel;
class QMenu;
class QVBoxLayout;

// The rows of one application of the uninstaller's list: its bundle, the
// leftovers found for it, its login item, Dock icon and launch agents, each
// with a check box; the select-by buttons check them in bulk. A hovered file
// or agent row shows its path bar with Finder and Viewer. Without an item it
// shows the empty state of the list's kind. The rows are gathered by the
// engine the first time the item is shown and stay with the item. Every
// change of a check is told to the list pane (updateModueSize).
// Main thread only.
class AppDetailFileViewController : public QWidget, public PathControlDelegate
{
    Q_OBJECT
public:
    explicit AppDetailFileViewController(QWidget *parent = nullptr);
    ~AppDetailFileViewController() override;

    AppDetailViewController *delegate() const { return m_delegate; }
    void setDelegate(AppDetailViewController *delegate) { m_delegate = delegate; }
    AppItemPtr item() const { return m_item; }
    void setItem(const AppItemPtr &item) { m_item = item; }

    // Gathers the rows when needed and shows them.
    void updateView();
    void loadData();
    // Only ever with nullptr: the empty state.
    void setAppItem(const AppItemPtr &item);
    // The empty state's title and icon: 0 applications, 1 widgets, 2 plug-ins, 3 panes.
    void switchType(int kind);
    void setScrollViewHidden(bool hidden);

    // Actions.
    void onCheck(qint64 row, bool checked);
    void onAllCheck();
    void onRest();
    void onAllDecheck();
    void onFinder(qint64 row);
    void onViewer(qint64 row);
    void onInfoHelp();
    // The context menu of a row; empty for login-item and Dock rows and outside every row.
    QMenu *contextMenuForRow(qint64 row);

    // Hover reports of the rows and the path bar.
    Q_INVOKABLE void enterCell(CustomTableCellView *cell);
    Q_INVOKABLE void exitCell(CustomTableCellView *cell);
    void goFolder() override;
    void tableClipBoundsChanged();

    // An item's or row's image: a named image, an image file, else the file
    // manager's icon of the path.
    static QPixmap iconOf(const QString &image, const QString &path, int side);

    // The row's visible name: the file name, or an agent's program with " (Helper)".
    static QString rowName(const SubAppFileObjPtr &row);

    // Parts, for tests.
    qint64 currentRow() const { return m_currentRow; }
    PathControl *pathVC() const { return m_pathVC; }
    QWidget *noDataView() const { return m_noDataView; }
    QLabel *typeText() const { return m_typeText; }
    ImageView *typeImage() const { return m_typeImage; }
    DisableScrollView *scrollView() const { return m_scrollView; }
    QLabel *selectTypeLabel() const { return m_selectTypeLabel; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *helpButton() const { return m_helpButton; }
    PopoverViewController *popover() const { return m_popover; }
    QList<CustomTableCellView *> cells() const;
    CustomTableCellView *cellAt(qint64 row) const;
    static IndexButton *checkBoxOf(CustomTableCellView *cell);
    static QLabel *nameOf(CustomTableCellView *cell);
    static QWidget *cannotMarkOf(CustomTableCellView *cell);
    static IndexButton *finderButtonOf(CustomTableCellView *cell);
    static IndexButton *viewerButtonOf(CustomTableCellView *cell);
    static QLabel *sizeOf(CustomTableCellView *cell);

private:
    void build();
    void layoutSelectButtons();
    void gather();
    void reload();
    void setHover(CustomTableCellView *cell, bool hover);
    void endHover(qint64 row);
    SubAppFileObjPtr rowAt(qint64 row) const;
    void tell();

    AppDetailViewController *m_delegate = nullptr;
    AppItemPtr m_item;
    qint64 m_currentRow = -1;
    QPointer<PathControl> m_pathVC;
    QPointer<PopoverViewController> m_popover;

    QWidget *m_header = nullptr;
    QLabel *m_selectTypeLabel = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    QWidget *m_lineImage1 = nullptr;
    QWidget *m_lineImage2 = nullptr;
    ImageButton *m_helpButton = nullptr;
    DisableScrollView *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    QVBoxLayout *m_tableLayout = nullptr;
    QWidget *m_noDataView = nullptr;
    ImageView *m_typeImage = nullptr;
    QLabel *m_typeText = nullptr;
    QLabel *m_typeText2 = nullptr;
};

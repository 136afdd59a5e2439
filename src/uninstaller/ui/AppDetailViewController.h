#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "uninstaller/AppItem.h"
#include "uninstaller/ui/AppDetailFileViewController.h"

class DataSource;
class DisableScrollView;
class ImageButton;
class IndexButton;
class QLabel;
class QMenu;
class QSplitter;
class QVBoxLayout;
class UnistallViewController;

// The uninstaller's list after a scan: one row per application (or widget,
// plug-in, preference pane) with a check box, icon, name, size and kind,
// filtered by name and sorted by its own sort choice, and on the right the
// files pane of the selected row. With an empty filter the application list
// shown is the engine's own, so sorting and removing act on it. Ignoring an
// item asks first, lists its path under "UninstallerIgnoreList" and takes it
// out of the engine's list. Main thread only.
class AppDetailViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    // The divider stays between this and half the width.
    static constexpr int minimumListWidth = 222;

    explicit AppDetailViewController(QWidget *parent = nullptr);
    ~AppDetailViewController() override;

    UnistallViewController *delegate() const { return m_delegate; }
    void setDelegate(UnistallViewController *delegate) { m_delegate = delegate; }

    // Name order, no filter, first row shown.
    void reloadData();
    void reloadData(const QString &text);
    void searchData(const QString &text);
    void switchType(int kind);
    void tableViewReloadData();
    void setScrollViewHidden(bool hidden);
    void showPopup() { }

    // Actions.
    void onCheck(qint64 row);
    void selectRow(qint64 row);
    void handleIgnore(qint64 row);
    void onSizeSort();
    void onNameSort();
    void onSelectionSort();
    void onAscendSort();
    void onDescendSort();
    // From the files pane: the item's rows changed.
    void updateModueSize(const AppItemPtr &item);

    AppItemList currentData() const { return m_currentData; }
    int currentIndex() const { return m_currentIndex; }
    qint64 selectedRow() const { return m_selectedRow; }
    std::shared_ptr<DataSource> ascData() const { return m_ascData; }

    // Parts, for tests.
    AppDetailFileViewController *detailFileVC() const { return m_detailFileVC; }
    QWidget *okView() const { return m_okView; }
    QSplitter *splitView() const { return m_splitView; }
    DisableScrollView *scrollView() const { return m_scrollView; }
    QMenu *sortMenu() const { return m_sortMenu; }
    QLabel *sortText() const { return m_sortText; }
    ImageButton *sortButton() const { return m_sortButton; }
    QList<QWidget *> rows() const;
    static IndexButton *checkBoxOf(QWidget *row);
    static IndexButton *ignoreButtonOf(QWidget *row);
    static QLabel *nameOf(QWidget *row);
    static QLabel *sizeOf(QWidget *row);
    static QLabel *kindOf(QWidget *row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void searchUninstallData(const QString &text);
    void selectAppItem(qint64 row);
    void showFilesPane(const AppItemPtr &item, bool fade);
    void addIgnore(const AppItemPtr &item);
    void setUninstallButton();
    void ascDataUpdate();
    void redrawRow(qint64 row);
    void drawCheck(IndexButton *box, qint64 state);
    void sizesArrived(const AppItemList &items);
    void tickSortMenu();

    UnistallViewController *m_delegate = nullptr;
    AppItemList m_currentData;
    int m_currentIndex = 0;
    qint64 m_selectedRow = -1;
    std::shared_ptr<DataSource> m_ascData;
    QPointer<AppDetailFileViewController> m_detailFileVC;

    QSplitter *m_splitView = nullptr;
    QWidget *m_listSide = nullptr;
    ImageButton *m_sortButton = nullptr;
    QLabel *m_sortText = nullptr;
    QMenu *m_sortMenu = nullptr;
    QList<QAction *> m_keyActions;
    QList<QAction *> m_directionActions;
    DisableScrollView *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    QVBoxLayout *m_tableLayout = nullptr;
    QWidget *m_detailParentView = nullptr;
    QWidget *m_okView = nullptr;
    QLabel *m_applicationText = nullptr;
};

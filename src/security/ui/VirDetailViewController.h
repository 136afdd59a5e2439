#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "public/ui/DropListViewControllerDelegate.h"

class DataSource;
class DropListViewController;
class ImageButton;
class ImageView;
class QLabel;
class QMenu;
class QScrollArea;

// The infected-file list of the virus scan: one row per finding of the
// engine's virs (icon, file name, check box, category, and on hover the
// folder with reveal and info buttons; a mark on files that could not be
// removed), Select All / Deselect All, the sort drop-down by type, name or
// selection, and an empty view when nothing was found. It edits only check
// flags and the order of virs. Main thread only.
class VirDetailViewController : public QWidget, public DropListViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int headerHeight = 52;

    explicit VirDetailViewController(QWidget *parent = nullptr);
    ~VirDetailViewController() override;

    // The screen's updateModue: checks changed.
    void setDelegate(std::function<void()> updateModue) { m_updateModue = std::move(updateModue); }

    // Before each showing and after every removal.
    void reload();
    // The checks changed since the last reload.
    bool refreshFlag() const { return m_flag; }
    void enter();
    void update();

    void onCheck(int row);
    void onAllCheck();
    void onAllDecheck();
    void onFinder(int row);
    void onViewer(int row);
    // The row's context menu: "Show in Finder" and "Viewer"; empty below
    // the last row.
    QMenu *contextMenuForRow(int row);
    void onFinderOnRight();
    void onViewerOnRight();
    void enterCell(int row);
    void exitCell(int row);
    void tableClipBoundsChanged();

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void noDropDown() override;
    void dropUp() override;

    // Parts, for tests.
    int rowCount() const { return int(m_rows.size()); }
    qint64 currentRow() const { return m_currentRow; }
    ImageButton *checkButton(int row) const;
    QLabel *fileNameLabel(int row) const;
    QLabel *categoryLabel(int row) const;
    QLabel *folderLabel(int row) const;
    ImageButton *finderButton(int row) const;
    ImageButton *infoButton(int row) const;
    QWidget *cannotMark(int row) const;
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    QWidget *okImage() const { return m_okImage; }
    QLabel *okTitleView() const { return m_okTitleView; }
    QLabel *okDetailView() const { return m_okDetailView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    DropListViewController *dropList() const { return m_dropList; }
    DataSource *ascData() const { return m_ascData.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Row
    {
        QWidget *view = nullptr;
        ImageView *icon = nullptr;
        QLabel *name = nullptr;
        ImageButton *check = nullptr;
        QLabel *category = nullptr;
        QLabel *folder = nullptr;
        ImageButton *finder = nullptr;
        ImageButton *info = nullptr;
        QWidget *cannot = nullptr;
    };
    void rebuildRows();
    void setHoverShown(int row, bool shown);
    void setAllButtons();
    void setSortRowsShown(bool shown);
    void layoutParts();
    void changed();

    qint64 m_currentRow = -1;
    // The row the context menu was opened on.
    int m_rightRow = -1;
    bool m_flag = false;
    std::function<void()> m_updateModue;
    std::shared_ptr<DataSource> m_ascData;
    QList<Row> m_rows;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    QWidget *m_okImage = nullptr;
    QLabel *m_okTitleView = nullptr;
    QLabel *m_okDetailView = nullptr;
    DropListViewController *m_dropList = nullptr;
    ImageButton *m_dropButton = nullptr;
    QMenu *m_contextMenu = nullptr;
};

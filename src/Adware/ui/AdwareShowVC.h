#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class AdwareShowDelegate;
class DetailRightVC;
class ImageButton;
class ImageView;
class QLabel;
class QSplitter;
class QWidget;

// The adware results: the groups found on the left (name, icon, size,
// three-state box), the select-all control with the count of checked
// findings, and the selected group's findings on the right (DetailRightVC,
// made on the first selection). An empty result shows a notice instead. It
// changes only check flags; its right pane also ignores findings. Main
// thread only.
class AdwareShowVC : public QObject
{
    Q_OBJECT
public:
    static constexpr int minimumListWidth = 222;

    explicit AdwareShowVC(QObject *parent = nullptr);
    ~AdwareShowVC() override;

    QWidget *view();
    // Not owned.
    AdwareShowDelegate *delegate() const { return m_delegate; }
    void setDelegate(AdwareShowDelegate *delegate) { m_delegate = delegate; }

    void reloadData();
    void updateCheck();
    void updateWithIgnore();
    qint64 selectImagesCount() const;
    // A selection outside the groups changes nothing.
    void selectRow(int row);
    // A group's box: a fully checked group goes all off, otherwise all on.
    void onCheck(int row);
    void onCheckAll();
    void onDecheckAll();
    // Scans again on the global queue and reloads when it returns.
    void onRefresh();
    // Keeps the divider between the list's minimum and half the width.
    static int clampDivider(int position, int width);

    int currentIndex() const { return m_currentIndex; }
    int rowCount() const { return int(m_rows.size()); }
    DetailRightVC *rightVC() const { return m_rightVC; }
    ImageButton *checkBox(int row) const;
    QLabel *nameLabel(int row) const;
    QLabel *sizeLabel(int row) const;
    QWidget *rowView(int row) const;
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    QLabel *cleanText() const { return m_cleanText; }
    QWidget *noItemView() const { return m_noItemView; }
    QWidget *contentView() const { return m_contentView; }
    QSplitter *splitView() const { return m_split; }
    bool isRefreshing() const { return m_refreshing; }

private:
    struct Row
    {
        QWidget *view = nullptr;
        ImageButton *box = nullptr;
        ImageView *icon = nullptr;
        QLabel *name = nullptr;
        QLabel *size = nullptr;
    };
    void rebuildRows();
    void setCell(int row);
    void setCheckButton();
    void setSelectCountText();

    AdwareShowDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_view;
    int m_currentIndex = 0;
    bool m_selected = false;
    bool m_refreshing = false;
    QList<Row> m_rows;
    DetailRightVC *m_rightVC = nullptr;
    QWidget *m_contentView = nullptr;
    QWidget *m_noItemView = nullptr;
    QWidget *m_listView = nullptr;
    QSplitter *m_split = nullptr;
    QWidget *m_rightParentView = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    QLabel *m_cleanText = nullptr;
};

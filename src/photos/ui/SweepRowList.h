#pragma once

#include <QListView>
#include <functional>

class CountedListModel;
class QPainter;

// One of the photo browser's lists (groups, or the selected group's photos):
// rows of one height painted by the owner, a check box per row, single
// selection. The row count comes in one reset, so thousands of rows list at
// once with no widget per row. Main thread only.
class SweepRowList : public QListView
{
    Q_OBJECT
public:
    // Paints a row into its rectangle.
    using RowPainter = std::function<void(QPainter *painter, const QRect &rect, int row, bool selected)>;

    SweepRowList(int rowHeight, int checkX, QWidget *parent = nullptr);
    ~SweepRowList() override;

    void setRowPainter(RowPainter painter) { m_painter = std::move(painter); }
    // A row's tip; empty for none.
    void setToolTipFor(std::function<QString(int row)> tip) { m_tip = std::move(tip); }
    QString toolTipOf(int row) const { return m_tip ? m_tip(row) : QString(); }
    // Takes `rows` rows in one reset; no row is current after it.
    void setRowCount(int rows);
    int count() const { return m_rows; }
    void clear() { setRowCount(0); }
    // The row shows something else now.
    void refreshRow(int row);

    int currentRow() const;
    void setCurrentRow(int row);
    void scrollToRow(int row);
    int rowHeight() const { return m_rowHeight; }
    // In viewport coordinates; empty for a row that does not exist.
    QRect rowRect(int row) const;
    QRect checkRect(int row) const;

signals:
    void currentRowChanged(int row);
    void checkClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CountedListModel *m_model = nullptr;
    RowPainter m_painter;
    std::function<QString(int row)> m_tip;
    int m_rows = 0;
    int m_rowHeight;
    int m_checkX;
    // The press landed on this row's check box; the release there clicks it.
    int m_pressedCheck = -1;
};

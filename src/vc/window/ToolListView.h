#pragma once

#include <QList>
#include <QWidget>

class ToolListCell;
class QLabel;

// The tool list on the left of the main window: a "CLEANUP" heading, then the
// seven tool rows, the sixth (the uninstaller) taller to open the "TOOLS"
// group. It only shows what it is told; choosing a row is reported.
class ToolListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 63;
    static constexpr int tallRow = 5;
    static constexpr int tallRowHeight = 110;

    explicit ToolListView(QWidget *parent = nullptr);

    int numberOfRows() const { return int(m_cells.size()); }
    static int heightOfRow(int row) { return row == tallRow ? tallRowHeight : rowHeight; }

    void setHeadings(const QString &cleanup, const QString &tools);
    void setRow(int row, const QString &name, const QString &icon, const QString &selectedIcon);
    // Busy (1) shows a spinner, finished (2) with a size shows the size in a badge.
    void setRowState(int row, qint64 state, const QString &sizeText);

    int selectedRow() const { return m_selected; }
    // Marks the row selected without reporting a choice.
    void setSelectedRow(int row);

    ToolListCell *cell(int row) const { return m_cells.value(row); }

signals:
    // The user chose a row (click or arrow keys).
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_cleanupHeading = nullptr;
    QList<ToolListCell *> m_cells;
    int m_selected = -1;
};

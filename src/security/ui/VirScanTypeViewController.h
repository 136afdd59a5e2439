#pragma once

#include <QWidget>
#include <functional>

class ImageView;
class QLabel;

// The virus scan's type chooser: Home Scan and Custom Scan as two rows, each
// with the engine's image, name and description. The row under the pointer
// is lit; a click hands the row to the screen. Main thread only.
class VirScanTypeViewController : public QWidget
{
    Q_OBJECT
public:
    explicit VirScanTypeViewController(QWidget *parent = nullptr);

    static int numberOfRows() { return 2; }

    // The screen's selectTypeRow.
    void setDelegate(std::function<void(int row)> selectTypeRow) { m_selectTypeRow = std::move(selectTypeRow); }

    qint64 currentRow() const { return m_currentRow; }
    bool canScan() const { return m_canScan; }
    void setCanScan(bool canScan) { m_canScan = canScan; }

    // Pointer entry and exit of a row, and a click on it.
    void enterCell(int row);
    void exitCell(int row);
    void selectRow(int row);

    bool isLit(int row) const;
    // Both rows.
    QWidget *listView() const { return m_listView; }
    QWidget *rowView(int row) const { return row >= 0 && row < 2 ? m_rows[row] : nullptr; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *detailText() const { return m_detailText; }
    QWidget *warningView() const { return m_warningView; }
    QLabel *warningText() const { return m_warningText; }
    void setTitles(const QString &title, const QString &detail);

private:
    qint64 m_currentRow = -1;
    bool m_canScan = true;
    std::function<void(int)> m_selectTypeRow;
    QLabel *m_titleText = nullptr;
    QLabel *m_detailText = nullptr;
    QWidget *m_listView = nullptr;
    QWidget *m_rows[2] = {};
    ImageView *m_lights[2] = {};
    QWidget *m_warningView = nullptr;
    QLabel *m_warningText = nullptr;
};

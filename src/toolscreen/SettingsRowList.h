#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;
class TableRowView;

// The tables of the settings window: a white, rounded list of row views
// (each draws its own selection) stacked top to bottom, scrolled when they
// do not fit. A click selects its row; with Extended selection Ctrl adds a
// row and Shift a range.
class SettingsRowList : public QScrollArea
{
    Q_OBJECT

public:
    enum class Selection { None, Single, Extended };

    explicit SettingsRowList(QWidget *parent = nullptr);

    void setSelectionMode(Selection mode) { m_mode = mode; }
    void setRowHeight(int height) { m_rowHeight = height; }
    int rowHeight() const { return m_rowHeight; }

    void clear();
    // Takes the row; its height becomes the list's row height.
    void addRow(TableRowView *row);
    int count() const { return int(m_rows.size()); }
    TableRowView *row(int index) const { return m_rows.value(index); }

    QList<int> selectedRows() const;
    int selectedRow() const;
    // Selects exactly these rows; tells no one.
    void setSelectedRows(const QList<int> &rows);

signals:
    // The user changed the selection.
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(int index, Qt::KeyboardModifiers modifiers);

    Selection m_mode = Selection::Single;
    int m_rowHeight = 30;
    int m_anchor = -1;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<TableRowView *> m_rows;
};

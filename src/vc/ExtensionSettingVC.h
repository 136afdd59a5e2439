#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class ExtesionCellVC;
class IgnoreListVC;

// The chips of an ignore list's extension filter, laid out in rows in a
// scrolled area that grows a row at a time. One chip at a time is selected.
class ExtensionSettingVC : public QWidget
{
    Q_OBJECT

public:
    explicit ExtensionSettingVC(QWidget *parent = nullptr);

    // Not owned; told whether a chip is selected.
    void setDelegate(IgnoreListVC *delegate) { m_delegate = delegate; }

    // Appends a chip per string after the present ones.
    void addExtension(const QStringList &strings);
    // Removes the selected chips and their strings from `extensions`, and lays
    // the rest out afresh in a content area of the starting height.
    void removeExtension(QStringList &extensions);
    // Removes every chip and empties `extensions`; the content keeps its height.
    void removeAllExtension(QStringList &extensions);
    // A chip was clicked: every other chip is reset.
    void selectCell(ExtesionCellVC *cell);

    QList<ExtesionCellVC *> cells() const { return m_cells; }
    QWidget *contentView() const { return m_contentView; }
    QScrollArea *scrollView() const { return m_scrollView; }

private:
    void place(ExtesionCellVC *cell);

    IgnoreListVC *m_delegate = nullptr;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_contentView = nullptr;
    QList<ExtesionCellVC *> m_cells;
};

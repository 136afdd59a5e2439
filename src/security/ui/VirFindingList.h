#pragma once

#include <QHash>
#include <QListView>
#include <QPixmap>
#include <functional>

#include "public/ScaneOuputObject.h"

class CountedListModel;
class QMenu;
class QPainter;

// The painted rows of the virus findings: check box, icon, file name,
// category, and on the hovered row the folder with reveal and info buttons;
// a mark on files that could not be removed. One model reset per fill, no
// widget per row, so a hundred thousand findings list at once. It reads the
// findings' check flags and reports clicks; the owner edits them.
class VirFindingList : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;

    explicit VirFindingList(QWidget *parent = nullptr);
    ~VirFindingList() override;

    void setFindings(const ScaneOuputObjectList &findings);
    int count() const { return int(m_findings.size()); }
    // A row's check flag changed.
    void refreshRow(int row);
    void refreshAll();

    // The row showing its folder and buttons, -1 for none.
    void setHoverRow(int row);
    int hoverRow() const { return m_hoverRow; }
    // The row's menu, -1 below the last row; an empty menu pops up nothing.
    void setMenuForRow(std::function<QMenu *(int row)> menuForRow) { m_menuForRow = std::move(menuForRow); }

    // What a row shows, and where (viewport coordinates; empty when not shown).
    QString nameText(int row) const;
    QString folderText(int row) const;
    QString categoryText(int row) const;
    // The engine's name of the threat, the category's tip.
    QString threatName(int row) const;
    bool isChecked(int row) const;
    bool showsFolderAndButtons(int row) const { return row >= 0 && row == m_hoverRow && row < count(); }
    bool showsCannotMark(int row) const;
    // The tip of that mark: why the finding stayed, in the interface language.
    QString cannotReason(int row) const;
    QRect checkRect(int row) const;
    QRect finderRect(int row) const;
    QRect infoRect(int row) const;
    QRect cannotRect(int row) const;
    QRect categoryRect(int row) const;
    QRect nameRect(int row) const;
    QRect folderRect(int row) const;
    QPixmap iconOf(int row) const;
    // Paints one row into its rectangle; the delegate's work.
    void paintRow(QPainter *painter, const QRect &rowRect, int row) const;

signals:
    void checkClicked(int row);
    void finderClicked(int row);
    void infoClicked(int row);
    // The pointer came onto a row, or left it.
    void entered(int row);
    void exited(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Parts
    {
        QRect check, icon, name, folder, cannot, finder, info, category;
    };
    Parts partsOf(int row, const QRect &rowRect) const;
    Parts partsOf(int row) const;
    void pointerAt(int row);

    ScaneOuputObjectList m_findings;
    CountedListModel *m_model = nullptr;
    int m_hoverRow = -1;
    int m_pointerRow = -1;
    std::function<QMenu *(int row)> m_menuForRow;
    // Icons of rows painted so far; emptied on each fill.
    mutable QHash<const ScaneOuputObject *, QPixmap> m_icons;
};

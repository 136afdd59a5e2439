#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>

#include "toolscreen/HoverRowList.h"
#include "uninstaller/AppItem.h"

class CustomTableCellView;
class ImageButton;

// The outline of the extensions pane as painted lines: each add-on, then,
// when it has more than one file and is expanded, one indented line per
// file. The line under the mouse becomes a live CustomTableCellView in its
// hover look (check box, icon, path bar holder, Finder and Viewer), so a kind
// of any size holds one line widget. Expanded is the default; the arrow left
// of an add-on collapses it.
class ExtensionFileList : public HoverRowList
{
    Q_OBJECT
public:
    enum Role {
        CheckImageRole = Qt::UserRole + 1, // "select", "select-unselect" or "unselect"
        SizeTextRole, // the size as the line shows it, empty for nothing
        PathRole, // the file the line stands for
        DepthRole, // 0 for an add-on, 1 for one of its files
    };
    static constexpr int lineHeight = 40;
    static constexpr int indent = 18;

    explicit ExtensionFileList(QWidget *parent = nullptr);
    ~ExtensionFileList() override;

    // The add-ons shown, in order, in one reset; no line is hovered afterwards.
    void setItems(const AppItemList &items);
    int count() const { return int(m_lines.size()); }
    // The add-on of a line, and the file for a file line (null for an add-on's line).
    AppItemPtr itemAt(int line) const;
    SubAppFileObjPtr rowAt(int line) const;
    // The line of an add-on or of one of its files; -1 when not shown.
    int lineOf(const AppItemPtr &item) const;
    int lineOf(const SubAppFileObjPtr &row) const;
    // How many file lines hang under a line (0 for a file line or a collapsed add-on).
    int childCount(int line) const;
    bool isExpandable(int line) const;
    bool isExpanded(int line) const;
    void setExpanded(int line, bool expanded);
    // A line's role value, as the painted line reads it.
    QVariant lineData(int line, int role) const;
    // Where a line's check box and arrow are, in viewport coordinates.
    QRect boxRect(int line) const;
    QRect arrowRect(int line) const;

    CustomTableCellView *hoveredCell() const;
    // Checks changed: painted lines and the live one show them again.
    void refreshLines();
    // The icon a line shows, looked up once.
    QPixmap iconOf(int line) const;

    // Whether an add-on shows its files as lines of their own.
    static bool isItemExpandable(const AppItemPtr &item);
    // The check image of an add-on: "select", "select-unselect" or "unselect".
    static QString checkImageOf(const AppItemPtr &item);

signals:
    // A line's live widget came or is about to go; the pane wires it.
    void hoverChanged(CustomTableCellView *previous, CustomTableCellView *current);
    // The check box of a painted line was clicked.
    void checkToggled(int line);

protected:
    int rowCountShown() const override { return count(); }
    QVariant rowData(int row, int role) const override;
    QWidget *makeLiveRow(int row) override;
    void liveRowChanged(QWidget *previous, QWidget *current) override;
    // The box moves with a line's depth, which this cannot see: clicks on
    // painted boxes and arrows are taken in viewportEvent.
    QRect checkArea(int) const override { return QRect(); }
    void paintedCheckClicked(int) override { }
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Line
    {
        AppItemPtr item;
        SubAppFileObjPtr row;
    };
    void rebuild();
    void dressBox(ImageButton *box, int line) const;
    // Takes a click at a viewport point on an arrow; true when it toggled.
    bool arrowClicked(int line, const QPoint &at);

    AppItemList m_items;
    QList<Line> m_lines;
    QSet<const AppItem *> m_collapsed;
    // Icons looked up from the system are slow: each is asked once.
    mutable QHash<QString, QPixmap> m_icons;
};

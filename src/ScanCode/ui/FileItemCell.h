#pragma once

#include <QColor>

#include "public/ScaneOuputObject.h"
#include "public/ui/CustomTableCellView.h"

class CellEnterView;
class CellView;
class ImageView;
class IndexButton;
class LeftTableRowView;
class QLabel;
class TagView;
class TagView2;

// One 48-point row of a junk category's file list, as a widget: the list
// paints its resting rows and lays this one cell over the hovered row. At rest
// it shows the check box, the item's icon, name and size (and, under the name,
// why a clean left the item); while the mouse is
// over it the name moves up to make room for a path bar, and Show in Finder,
// Get Info and Ignore buttons appear. The pane that owns the list reacts to
// the hover (enterCell / exitCell) and to the buttons.
class FileItemCell : public CustomTableCellView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    // Where the parts of a row sit; the painted rows of the list share them.
    static constexpr int checkX = 16;
    static constexpr int checkSide = 18;
    static constexpr int iconX = 44;
    static constexpr int iconSide = 28;
    static constexpr int textX = 84;
    static constexpr int sizeWidth = 90;
    static constexpr int markSide = 16;
    // The name's, the size's and the mark's places in a row `width` wide.
    // With `withReason` the name takes the upper half; the reason the lower.
    static QRect nameRect(int width, bool withReason = false);
    static QRect reasonRect(int width);
    static QColor reasonColor();
    static QRect sizeRect(int width);
    static QRect markRect(int width);

    explicit FileItemCell(QWidget *parent = nullptr);

    void setItem(const ScaneOuputObjectPtr &item, qint64 row);
    ScaneOuputObjectPtr item() const { return m_item; }
    qint64 row() const { return m_row; }

    // Normal content (tag 300) or hover content (tag 301).
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    // The box's state; a click on the box turns it over before checkClicked.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    LeftTableRowView *rowView() const { return m_rowView; }
    ImageView *iconView() const { return m_icon; }
    CellView *normalContent() const { return m_normal; }
    CellEnterView *hoverContent() const { return m_hover; }
    // Tag 100.
    IndexButton *checkBox() const { return m_checkBox; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 101.
    QLabel *sizeText() const { return m_sizeText; }
    // Tag 199.
    QLabel *hoverNameText() const { return m_hoverNameText; }
    // Tags 200, 201 and 202.
    IndexButton *finderButton() const { return m_finderButton; }
    IndexButton *viewerButton() const { return m_viewerButton; }
    IndexButton *ignoreButton() const { return m_ignoreButton; }
    // Tag 205: shown when the clean could not remove the item; its tip says why.
    TagView *canotRemoveMark() const { return m_canotRemoveMark; }
    // Why the clean left the item, under its name.
    QLabel *reasonText() const { return m_reasonText; }
    // Tag 206: receives the path bar while hovered.
    TagView2 *pathHolder() const { return m_pathHolder; }

signals:
    void checkClicked(FileItemCell *cell);
    void finderClicked(FileItemCell *cell);
    void viewerClicked(FileItemCell *cell);
    void ignoreClicked(FileItemCell *cell);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    ScaneOuputObjectPtr m_item;
    qint64 m_row = -1;
    bool m_hovered = false;
    bool m_checked = false;
    LeftTableRowView *m_rowView;
    IndexButton *m_checkBox;
    ImageView *m_icon;
    CellView *m_normal;
    QLabel *m_nameText;
    QLabel *m_sizeText;
    TagView *m_canotRemoveMark;
    QLabel *m_reasonText;
    QString m_why;
    CellEnterView *m_hover;
    QLabel *m_hoverNameText;
    TagView2 *m_pathHolder;
    IndexButton *m_finderButton;
    IndexButton *m_viewerButton;
    IndexButton *m_ignoreButton;
};

/*
 * Lays out one file row as a live widget with two looks that share the same place: a resting one
 * with the name and problem mark, and a hover one with the name, a path holder and three buttons.
 * setFile fills the row, setHovered swaps the looks, and layoutParts places everything on each
 * resize or new file. geometryFor holds the positions as plain arithmetic on the width, so that
 * code painting rows without a widget can match them.
 */
#include "large-old/ui/OldFileCell.h"

#include <QLabel>
#include <QRect>

#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int checkX = 14;
// The columns follow from each other: an 18 wide box at 14 ends at 32, the icon starts 10 further
// on and ends at 70, and the text starts at 80.
constexpr int iconX = 42;
constexpr int iconSide = 28;
constexpr int textX = 80;
constexpr int sizeWidth = 84;
// Three buttons 24 wide with two gaps of 8 make 88. layoutParts steps by the real button widths,
// so those have to stay at 24 for the row to end flush.
constexpr int buttonsWidth = 3 * 24 + 2 * 8;

} // namespace

// m_rest and m_hover are created before the parts that take them as parent, which depends on the
// order of the members in the class. The size label belongs to the cell itself and so stays
// visible in both looks.
OldFileCell::OldFileCell(QWidget *parent)
    : CustomTableCellView(parent)
    , m_checkBox(new IndexButton(this))
    , m_icon(new ImageView(this))
    , m_rest(new QWidget(this))
    , m_nameText(ToolScreenStyle::makeLabel(m_rest))
    , m_mark(new ImageView(m_rest))
    , m_hover(new QWidget(this))
    , m_hoverNameText(ToolScreenStyle::makeLabel(m_hover))
    , m_pathHolder(new QWidget(m_hover))
    , m_finderButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"), 200))
    , m_viewerButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-info"), QStringLiteral("list-info-click"), 201))
    , m_ignoreButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-ignore"), QStringLiteral("list-ignore-click"), 202))
    , m_sizeText(ToolScreenStyle::makeLabel(this))
    , m_line(ToolScreenStyle::makeLine(this, QColor(230, 230, 236)))
{
    setObjectName(QStringLiteral("oldFileRow"));
    setFixedHeight(rowHeight);
    ToolScreenStyle::fillBackground(this, Qt::white);
    ViewTag::set(m_checkBox, 100);
    ViewTag::set(m_sizeText, 101);
    ViewTag::set(m_hoverNameText, 199);
    ViewTag::set(m_mark, 205);
    ViewTag::set(m_pathHolder, 206);
    ViewTag::set(m_rest, 300);
    ViewTag::set(m_hover, 301);
    m_checkBox->setObjectName(QStringLiteral("oldFileBox"));
    FileListParts::setUpRowBox(m_checkBox);
    m_nameText->setObjectName(QStringLiteral("oldFileName"));
    FileListParts::colour(m_nameText, ToolScreenStyle::listTextColor(), 13);
    FileListParts::colour(m_hoverNameText, ToolScreenStyle::listTextColor(), 12);
    FileListParts::colour(m_sizeText, ToolScreenStyle::listSecondaryColor(), 12);
    m_sizeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hover name sits at the bottom of its label, close above the path holder.
    m_hoverNameText->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_mark->setObjectName(QStringLiteral("cannotRemoveMark"));
    m_mark->setImageNamed(QStringLiteral("check-problem"));
    m_mark->setToolTip(ToolScreenStyle::localized("Due to system permission, the file cannot be removed. Please remove it manually."));
    m_mark->hide();
    m_finderButton->setObjectName(QStringLiteral("oldFinderButton"));
    m_viewerButton->setObjectName(QStringLiteral("oldViewerButton"));
    m_ignoreButton->setObjectName(QStringLiteral("oldIgnoreButton"));
    // Both looks cover the same area, so one has to be hidden from the start.
    setHovered(false);
}

// Can be called again with the same file to pick up a changed tick or mark. A null file still
// updates the row number, but the drawn content is left as it was.
void OldFileCell::setFile(const CustomFileInfoPtr &file, int row)
{
    m_file = file;
    m_row = row;
    for (IndexButton *button : {m_checkBox, m_finderButton, m_viewerButton, m_ignoreButton})
        button->setIndex(row);
    if (!file)
        return;
    m_icon->setImage(Workspace::iconForPath(file->path()).pixmap(iconSide, iconSide));
    const bool checked = file->isCheck();
    m_checkBox->setChecked(checked);
    m_checkBox->setImage(NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));
    m_sizeText->setText(CommonFunction::getSizeString(file->size()));
    m_mark->setVisible(file->cannotRemoved());
    setToolTip(file->path());
    // Needed even when the size is unchanged, because layoutParts is where the name is set and
    // shortened.
    layoutParts();
}

void OldFileCell::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_rest->setVisible(!hovered);
    m_hover->setVisible(hovered);
    if (hovered) {
        m_finderButton->setToolTip(ToolScreenStyle::localized("Show in Finder"));
        m_viewerButton->setToolTip(ToolScreenStyle::localized("Viewer"));
        m_ignoreButton->setToolTip(ToolScreenStyle::localized("Ignore this item"));
    }
}

// For a width of 600 the content is 410 wide: the name runs from 80 to 466, the mark from 472 to
// 488, and the size from 500 to 584, leaving a margin of 16. The path gets 410 - 88 - 12 = 310.
OldFileCell::Geometry OldFileCell::geometryFor(int width)
{
    const int h = rowHeight;
    // Below a width of 190 the sum would turn negative, so it stops at 0.
    const int contentWidth = qMax(0, width - textX - sizeWidth - 26);
    Geometry g;
    g.check = QRect(checkX, (h - 18) / 2, 18, 18);
    g.icon = QRect(iconX, (h - iconSide) / 2, iconSide, iconSide);
    g.name = QRect(textX, 0, qMax(0, contentWidth - 24), h);
    g.mark = QRect(textX + contentWidth - 18, (h - 16) / 2, 16, 16);
    g.size = QRect(width - 16 - sizeWidth, 0, sizeWidth, h);
    g.path = QRect(textX, 24, qMax(0, contentWidth - buttonsWidth - 12), 18);
    return g;
}

void OldFileCell::resizeEvent(QResizeEvent *event)
{
    CustomTableCellView::resizeEvent(event);
    layoutParts();
}

void OldFileCell::layoutParts()
{
    const int w = width();
    const int h = height();
    const Geometry g = geometryFor(w);
    m_checkBox->move(g.check.topLeft());
    m_icon->setGeometry(g.icon);
    m_sizeText->setGeometry(g.size);
    // Repeats the sum in geometryFor; the two must change together or the mark and buttons drift
    // from the painted rows.
    const int contentWidth = qMax(0, w - textX - sizeWidth - 26);
    m_rest->setGeometry(textX, 0, contentWidth, h);
    // geometryFor counts from the cell's left edge, while m_rest and m_hover start at textX, so
    // their children are shifted back by that much.
    m_mark->setGeometry(g.mark.translated(-textX, 0));
    m_nameText->setGeometry(g.name.translated(-textX, 0));
    m_hover->setGeometry(textX, 0, contentWidth, h);
    const int textWidth = g.path.width();
    m_hoverNameText->setGeometry(0, 3, textWidth, 20);
    m_pathHolder->setGeometry(g.path.translated(-textX, 0));
    // The buttons end at the right edge of the content: with 410 to fill they start at 322, 354
    // and 386.
    int x = contentWidth - buttonsWidth;
    for (IndexButton *button : {m_finderButton, m_viewerButton, m_ignoreButton}) {
        button->move(x, (h - button->height()) / 2);
        x += button->width() + 8;
    }
    // A resize can come before the first setFile, in which case the name is empty.
    const QString name = m_file ? StringAddition::lastPathComponent(m_file->path()) : QString();
    // Shortened last, once both labels have their new widths.
    ToolScreenStyle::elide(m_nameText, name);
    ToolScreenStyle::elide(m_hoverNameText, name);
    m_line->setGeometry(0, h - 1, w, 1);
}

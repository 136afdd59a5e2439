/*
 * Builds one file row with two overlapping contents, resting and hovered, of which setHovered()
 * shows one at a time. setItem() fills both from the item and ends in layoutParts(), which a
 * resize also runs, so the texts are cut to the current width in one place. The static rectangles
 * are in row coordinates, and layoutParts() shifts them left by textX to fit the content widgets.
 * Clicks leave as signals carrying the cell, from which a receiver can read item() and row().
 */
#include "ScanCode/ui/FileItemCell.h"

#include <QLabel>

#include "public/CommonFunction.h"
#include "public/ReasonText.h"
#include "public/ui/CellEnterView.h"
#include "public/ui/CellView.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/LeftTableRowView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TagView.h"
#include "public/ui/TagView2.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Three buttons of 24 with two gaps of 10 between them: 92.
constexpr int buttonsWidth = 3 * 24 + 2 * 10;

} // namespace

// Members are built in the order the class declares them, and that order matters: m_normal and
// m_hover must exist before the labels, marks and buttons that take them as parents.
FileItemCell::FileItemCell(QWidget *parent)
    : CustomTableCellView(parent)
    , m_rowView(new LeftTableRowView(this))
    , m_checkBox(new IndexButton(this))
    , m_icon(new ImageView(this))
    , m_normal(new CellView(this))
    , m_nameText(ToolScreenStyle::makeLabel(m_normal))
    , m_sizeText(ToolScreenStyle::makeLabel(m_normal))
    , m_canotRemoveMark(new TagView(m_normal))
    , m_reasonText(ToolScreenStyle::makeLabel(m_normal))
    , m_hover(new CellEnterView(this))
    , m_hoverNameText(ToolScreenStyle::makeLabel(m_hover))
    , m_pathHolder(new TagView2(m_hover))
    , m_finderButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"), 200))
    , m_viewerButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-info"), QStringLiteral("list-info-click"), 201))
    , m_ignoreButton(ToolScreenStyle::makeRowButton(m_hover, QStringLiteral("list-ignore"), QStringLiteral("list-ignore-click"), 202))
{
    setFixedHeight(rowHeight);
    m_rowView->lower();
    m_rowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewTag::set(m_checkBox, 100);
    ViewTag::set(m_sizeText, 101);
    ViewTag::set(m_hoverNameText, 199);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    m_checkBox->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    m_checkBox->setFixedSize(checkSide, checkSide);

    auto *mark = new ImageView(m_canotRemoveMark);
    mark->setImageNamed(QStringLiteral("check-problem"));
    mark->setGeometry(0, 0, 16, 16);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_nameText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_reasonText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sizeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hoverNameText->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    // The state is turned before the signal, so a receiver already reads the new one from
    // isChecked(); the item itself is not changed here.
    connect(m_checkBox, &QAbstractButton::clicked, this, [this] {
        setChecked(!m_checked);
        emit checkClicked(this);
    });
    connect(m_finderButton, &QAbstractButton::clicked, this, [this] { emit finderClicked(this); });
    connect(m_viewerButton, &QAbstractButton::clicked, this, [this] { emit viewerClicked(this); });
    connect(m_ignoreButton, &QAbstractButton::clicked, this, [this] { emit ignoreClicked(this); });

    // Without this call both contents would show on top of each other, as neither has been hidden
    // yet.
    setHovered(false);
}

void FileItemCell::setItem(const ScaneOuputObjectPtr &item, qint64 row)
{
    m_item = item;
    m_row = row;
    m_rowView->setIndex(row);
    m_checkBox->setIndex(row);
    m_finderButton->setIndex(row);
    m_viewerButton->setIndex(row);
    m_ignoreButton->setIndex(row);
    // A null item stops here: the row numbers are new, but the icon, size and check state shown
    // before stay until the next item is set.
    if (!item)
        return;

    // An icon string that names an image is used as that image; otherwise it is taken as a path,
    // and an empty one falls back to the item's own path.
    const QString icon = item->icon();
    if (!icon.isEmpty() && NamedImage::exists(icon))
        m_icon->setImageNamed(icon);
    else
        m_icon->setImage(CommonFunctionUi::imageForPath(icon.isEmpty() ? item->path() : icon).pixmap(QSize(iconSide, iconSide), 2.0));

    const QFont nameFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13);
    ToolScreenStyle::label(m_nameText, item->name(), LabelStyle::KernString2, nameFont, ToolScreenStyle::textColor());
    ToolScreenStyle::label(m_hoverNameText, item->name(), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_sizeText, CommonFunction::getSizeString(item->fileSize()), LabelStyle::KernStringWithRight2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), ToolScreenStyle::secondaryColor());
    m_canotRemoveMark->setVisible(item->canotRemove());
    // The remover's reason, on the row, on its mark and over the hovered row.
    m_why = item->canotRemove() ? ReasonText::localized(item->canotRemoveWhy()) : QString();
    ToolScreenStyle::label(
        m_reasonText, m_why, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11), reasonColor());
    m_reasonText->setVisible(!m_why.isEmpty());
    m_canotRemoveMark->setToolTip(m_why);
    m_hover->setToolTip(m_why);
    setChecked(item->isCheck());
    // Comes last, as the name's room depends on whether the reason was shown above.
    layoutParts();
}

void FileItemCell::setChecked(bool checked)
{
    m_checked = checked;
    m_checkBox->setImage(NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));
}

void FileItemCell::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_normal->setVisible(!hovered);
    m_hover->setVisible(hovered);
    if (hovered) {
        m_finderButton->setToolTip(ToolScreenStyle::localized("Show in Finder"));
        m_viewerButton->setToolTip(ToolScreenStyle::localized("Viewer"));
        m_ignoreButton->setToolTip(ToolScreenStyle::localized("Ignore this item"));
    }
}

void FileItemCell::resizeEvent(QResizeEvent *event)
{
    CustomTableCellView::resizeEvent(event);
    layoutParts();
}

QRect FileItemCell::nameRect(int width, bool withReason)
{
    // The 52 leaves room for the mark and the gaps around it: 500 wide, the name runs from 84 to
    // 358, the mark from 370 to 386 and the size from 394 to 484. With a reason the name takes 4
    // to 26 from the top and the reason 26 to 44.
    const int w = qMax(0, width - textX - sizeWidth - 52);
    return withReason ? QRect(textX, 4, w, 22) : QRect(textX, 0, w, rowHeight);
}

QRect FileItemCell::reasonRect(int width)
{
    return QRect(textX, 26, qMax(0, width - textX - sizeWidth - 52), 18);
}

QColor FileItemCell::reasonColor()
{
    // The warm tone of the mark beside it, light enough on the dark rows.
    return QColor(236, 134, 118);
}

QRect FileItemCell::sizeRect(int width)
{
    return QRect(width - sizeWidth - 16, 0, sizeWidth, rowHeight);
}

QRect FileItemCell::markRect(int width)
{
    return QRect(width - sizeWidth - 40, (rowHeight - markSide) / 2, markSide, markSide);
}

void FileItemCell::layoutParts()
{
    const int w = width();
    const int h = height();
    m_rowView->setGeometry(0, 0, w, h);
    m_checkBox->move(checkX, (h - m_checkBox->height()) / 2);
    m_icon->setGeometry(iconX, (h - iconSide) / 2, iconSide, iconSide);

    m_normal->setGeometry(textX, 0, qMax(0, w - textX), h);
    m_sizeText->setGeometry(sizeRect(w).translated(-textX, 0));
    m_canotRemoveMark->setGeometry(markRect(w).translated(-textX, 0));
    // isVisibleTo() asks whether the reason would show if its parent did; isVisible() would be
    // false while the resting content is hidden, and the name would be placed as if there were no
    // reason.
    const bool withReason = m_reasonText->isVisibleTo(m_normal);
    m_nameText->setGeometry(nameRect(w, withReason).translated(-textX, 0));
    // Cut from the item's full name each time, since the label may hold an already shortened text
    // that could not grow again in a wider row.
    m_nameText->setText(m_nameText->fontMetrics().elidedText(m_item ? m_item->name() : QString(), Qt::ElideMiddle, m_nameText->width()));
    m_reasonText->setGeometry(reasonRect(w).translated(-textX, 0));
    ToolScreenStyle::elide(m_reasonText, m_why);
    m_reasonText->setToolTip(m_why);

    m_hover->setGeometry(textX, 0, qMax(0, w - textX), h);
    const int hoverWidth = m_hover->width();
    const int textWidth = qMax(0, hoverWidth - buttonsWidth - 32);
    m_hoverNameText->setGeometry(0, 4, textWidth, 20);
    m_pathHolder->setGeometry(0, 25, textWidth, 18);
    // In a 500 wide cell the hover content is 416 wide: the texts end at 292, and buttons of 24
    // stand at 308, 342 and 376, ending 16 before the edge.
    int x = hoverWidth - buttonsWidth - 16;
    for (IndexButton *button : {m_finderButton, m_viewerButton, m_ignoreButton}) {
        button->move(x, (h - button->height()) / 2);
        x += button->width() + 10;
    }
}

/*
 * Builds one row of the startup list and keeps its parts in place. setItem takes an item's texts,
 * icon and states into the child controls, and layoutParts then positions them from the row's
 * width and cuts the texts to their columns. Clicks on the check box and the two hover buttons
 * leave as signals that carry the cell, so the receiver reads the row number from it. The column
 * positions are static functions of the width, so column heads can be lined up from the same sums.
 */
#include "startup/ui/StartupItemCell.h"

#include <QLabel>

#include "platform/ui/Workspace.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/LeftTableRowView.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int checkX = 16;
constexpr int iconX = 44;
constexpr int iconSide = 28;
constexpr int switchWidth = 120;
constexpr int switchHeight = 15;
constexpr int typeWidth = 90;
// Two buttons of 24 and the gap of 10 between them, 58 in all. layoutParts repeats the 24 and the
// 10 when it places the buttons, so the numbers have to change together.
constexpr int buttonsWidth = 2 * 24 + 10;

QString typeName(const StartObject &item)
{
    // Shown as they stand in every language.
    return item.isLogin() ? QStringLiteral("Application") : QStringLiteral("Server");
}

} // namespace

StartupItemCell::StartupItemCell(QWidget *parent)
    : CustomTableCellView(parent)
    , m_rowView(new LeftTableRowView(this))
    , m_checkBox(new IndexButton(this))
    , m_icon(new ImageView(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_companyText(ToolScreenStyle::makeLabel(this))
    , m_typeText(ToolScreenStyle::makeLabel(this))
    , m_finderButton(ToolScreenStyle::makeRowButton(this, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"), 102))
    , m_removeButton(ToolScreenStyle::makeRowButton(this, QStringLiteral("list-remove"), QStringLiteral("list-remove-click"), 112))
    , m_switch(new NSSwitch(this))
{
    setFixedHeight(rowHeight);
    m_rowView->lower();
    // The backdrop covers the whole row, so it lets the mouse through and leaves the pointer to
    // the cell and its controls.
    m_rowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewTag::set(m_checkBox, 107);
    ViewTag::set(m_companyText, 100);
    ViewTag::set(m_typeText, 101);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    m_checkBox->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    m_checkBox->setFixedSize(18, 18);
    m_switch->resize(switchWidth, switchHeight);
    m_nameText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_companyText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_typeText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Only the cell's own look changes here. The item keeps its old check state until the receiver
    // of the signal stores the new one.
    connect(m_checkBox, &QAbstractButton::clicked, this, [this] {
        setChecked(!m_checked);
        emit checkClicked(this);
    });
    connect(m_finderButton, &QAbstractButton::clicked, this, [this] { emit finderClicked(this); });
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { emit removeClicked(this); });
    setButtonsVisible(false);
}

QPixmap StartupItemCell::itemIcon(const StartObject &item, int side, const QString &fallbackImage)
{
    // An icon path of its own wins over the item's path. With both empty the file manager is not
    // asked, and the null icon leads to the named image.
    const QString path = item.icon().isEmpty() ? item.path() : item.icon();
    const QIcon icon = path.isEmpty() ? QIcon() : Workspace::iconForPath(path);
    // The ratio of 2 asks for a sharp picture on dense screens: a side of 28 gives up to 56 by 56
    // pixels.
    return icon.isNull() ? NamedImage::pixmap(fallbackImage) : icon.pixmap(QSize(side, side), 2.0);
}

int StartupItemCell::typeX(int width)
{
    // Counted from the right edge, past the switch. A width of 700 gives 700 - 16 - 120 - 20 - 90
    // = 454.
    return width - 16 - switchWidth - 20 - typeWidth;
}

int StartupItemCell::companyX(int width)
{
    // Name and company share the space before the type column equally. At a width of 700 that is
    // 84 + (454 - 84) / 2 = 269.
    return nameX() + (typeX(width) - nameX()) / 2;
}

void StartupItemCell::setItem(const StartObjectPtr &item, qint64 row)
{
    m_item = item;
    m_row = row;
    m_rowView->setIndex(row);
    m_checkBox->setIndex(row);
    m_finderButton->setIndex(row);
    m_removeButton->setIndex(row);
    m_switch->setIndex(row);
    // With a null item the row number is already set, but texts, icon and switch stay as they
    // were.
    if (!item)
        return;

    m_icon->setImage(itemIcon(*item, iconSide, QStringLiteral("leftbutton-startup-normal")));

    ToolScreenStyle::label(m_nameText, item->name(), LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13),
        ToolScreenStyle::textColor());
    ToolScreenStyle::label(m_companyText, item->company(), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), ToolScreenStyle::secondaryColor());
    ToolScreenStyle::label(m_typeText, typeName(*item), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), ToolScreenStyle::secondaryColor());
    // The switch shows "on" while the item is not disabled, the reverse of the stored flag.
    m_switch->setState(!item->disable());
    setChecked(item->isCheck());
    layoutParts();
}

void StartupItemCell::setChecked(bool checked)
{
    m_checked = checked;
    m_checkBox->setImage(NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));
}

void StartupItemCell::setButtonsVisible(bool visible)
{
    if (visible) {
        m_finderButton->setToolTip(ToolScreenStyle::localized("Show in Finder"));
        m_removeButton->setToolTip(ToolScreenStyle::localized("Remove"));
    }
    m_finderButton->setVisible(visible);
    m_removeButton->setVisible(visible);
    // The company column is narrower while the buttons show, so its text has to be placed and cut
    // again.
    layoutParts();
}

void StartupItemCell::resizeEvent(QResizeEvent *event)
{
    CustomTableCellView::resizeEvent(event);
    layoutParts();
}

void StartupItemCell::layoutParts()
{
    const int w = width();
    const int h = height();
    m_rowView->setGeometry(0, 0, w, h);
    m_checkBox->move(checkX, (h - m_checkBox->height()) / 2);
    m_icon->setGeometry(iconX, (h - iconSide) / 2, iconSide, iconSide);
    const int companyAt = companyX(w);
    const int typeAt = typeX(w);
    m_nameText->setGeometry(nameX(), 0, qMax(0, companyAt - nameX() - 12), h);
    // The hover buttons take the end of the company column.
    const bool buttons = m_finderButton->isVisibleTo(this);
    // At a width of 700 the company text gets 454 - 269 - 12 = 173, or 107 while the buttons take
    // 58 and a gap of 8. On a very narrow row qMax stops the width at 0.
    m_companyText->setGeometry(companyAt, 0, qMax(0, typeAt - companyAt - 12 - (buttons ? buttonsWidth + 8 : 0)), h);
    m_typeText->setGeometry(typeAt, 0, typeWidth, h);
    m_finderButton->move(typeAt - 12 - buttonsWidth, (h - 24) / 2);
    m_removeButton->move(m_finderButton->x() + 24 + 10, (h - 24) / 2);
    m_switch->move(w - 16 - switchWidth, (h - switchHeight) / 2);
    // The cut starts from the item's full text, not from what the label shows now, so a row that
    // grows can show more of it again.
    if (m_item) {
        ToolScreenStyle::elide(m_nameText, m_item->name());
        ToolScreenStyle::elide(m_companyText, m_item->company());
        ToolScreenStyle::elide(m_typeText, typeName(*m_item));
    }
}

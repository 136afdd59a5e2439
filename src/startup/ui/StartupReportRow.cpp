/*
 * Fills and lays out one row of the switch-off report, with the list row's icon lookup but no
 * controls to click. setItem stores the item and writes its texts, and layoutParts places them and
 * cuts them to their columns, again after a resize.
 */
#include "startup/ui/StartupReportRow.h"

#include <QLabel>

#include "public/ui/ImageView.h"
#include "public/ui/ViewTag.h"
#include "startup/ui/StartupItemCell.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int iconSide = 24;
constexpr int typeWidth = 96;

} // namespace

StartupReportRow::StartupReportRow(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ImageView(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_companyText(ToolScreenStyle::makeLabel(this))
    , m_typeText(ToolScreenStyle::makeLabel(this))
    , m_line(ToolScreenStyle::makeLine(this, QColor(48, 48, 54)))
{
    setFixedHeight(rowHeight);
    ViewTag::set(m_icon, 103);
    ViewTag::set(m_companyText, 100);
    ViewTag::set(m_typeText, 101);
    for (QLabel *label : {m_nameText, m_companyText, m_typeText})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void StartupReportRow::setItem(const StartObjectPtr &item)
{
    m_item = item;
    // A null item only drops the stored one: icon and texts stay, and layoutParts no longer cuts
    // them.
    if (!item)
        return;
    m_icon->setImage(StartupItemCell::itemIcon(*item, iconSide, QStringLiteral("leftbutton-startup-normal")));
    const QFont small = ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12);
    ToolScreenStyle::label(m_nameText, item->name(), LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13),
        ToolScreenStyle::textColor());
    ToolScreenStyle::label(m_companyText, item->company(), LabelStyle::KernString2, small, ToolScreenStyle::secondaryColor());
    ToolScreenStyle::label(m_typeText, item->isLogin() ? QStringLiteral("Application") : QStringLiteral("Server"), LabelStyle::KernString2,
        small, ToolScreenStyle::secondaryColor());
    layoutParts();
}

void StartupReportRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void StartupReportRow::layoutParts()
{
    const int w = width();
    const int h = height();
    m_icon->setGeometry(8, (h - iconSide) / 2, iconSide, iconSide);
    const int textX = 8 + iconSide + 12;
    const int typeX = w - typeWidth - 8;
    // The type column is fixed at the right, and name and company halve the rest. At a width of
    // 600, textX is 44, typeX 496 and companyX 44 + 452 / 2 = 270, so both texts get 216.
    const int companyX = textX + (typeX - textX) / 2;
    m_nameText->setGeometry(textX, 0, qMax(0, companyX - textX - 10), h);
    m_companyText->setGeometry(companyX, 0, qMax(0, typeX - companyX - 10), h);
    m_typeText->setGeometry(typeX, 0, typeWidth, h);
    m_line->setGeometry(0, h - 1, w, 1);
    if (m_item) {
        ToolScreenStyle::elide(m_nameText, m_item->name());
        ToolScreenStyle::elide(m_companyText, m_item->company());
        // The full type text is read back from the label itself. A tool tip, if there is one, goes
        // before the visible text, which may already be cut.
        ToolScreenStyle::elide(m_typeText, m_typeText->toolTip().isEmpty() ? m_typeText->text() : m_typeText->toolTip());
    }
}

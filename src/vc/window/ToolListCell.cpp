/*
 * Paints one selectable row and arranges its child widgets. setContent(), setSelected() and
 * setState() store their values and end in restyle(), which derives name style, icon and badge
 * from the stored fields, so their order does not matter. layoutBadge() places the children and
 * runs again once a heading pushes them down. A press is only reported through clicked(); the
 * selected look changes when the owner calls setSelected().
 */
#include "vc/window/ToolListCell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "public/CommonFunction.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "vc/window/SizeBadge.h"

namespace {
constexpr int cellWidth = 100;
constexpr int iconSide = 28;
constexpr int headingHeight = 47;
} // namespace

ToolListCell::ToolListCell(int row, int height, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    setFixedSize(cellWidth, height);
    setCursor(Qt::PointingHandCursor);
    m_iconView = new QLabel(this);
    m_iconView->setFixedSize(iconSide, iconSide);
    m_nameLabel = new QLabel(this);
    m_badge = new SizeBadge(this);
    m_badge->hide();
    m_spinner = new ImageAnimiView(this);
    m_spinner->setFixedSize(18, 18);
    m_spinner->hide();
    layoutBadge();
}

void ToolListCell::setHeading(const QString &heading)
{
    // The label is made once, so a second call only replaces its text. From then on
    // m_headingHeight shifts the icon, the name and the painted body down by 47.
    if (!m_heading) {
        m_heading = new QLabel(this);
        m_headingHeight = headingHeight;
    }
    StyleTable::apply(m_heading, heading, StyleTable::label(LabelStyle::ShadowsTitleForLeft).withFont(FontMapping::systemFont(10)));
    m_heading->setGeometry(0, 18, width(), 20);
    layoutBadge();
}

void ToolListCell::setContent(const QString &name, const QString &icon, const QString &selectedIcon)
{
    m_name = name;
    m_icon = icon;
    m_selectedIcon = selectedIcon;
    restyle();
}

void ToolListCell::setSelected(bool selected)
{
    m_selected = selected;
    restyle();
}

void ToolListCell::setState(qint64 state, const QString &sizeText)
{
    m_state = state;
    m_sizeText = sizeText;
    if (state == 1) {
        m_spinner->show();
        m_spinner->startAnimi();
    } else {
        m_spinner->stopAnimi();
        m_spinner->hide();
    }
    restyle();
}

QString ToolListCell::nameText() const
{
    return m_name;
}

QString ToolListCell::iconName() const
{
    return m_selected ? m_selectedIcon : m_icon;
}

QString ToolListCell::badgeText() const
{
    // isVisible() is also false while a parent is hidden, so this stays empty until the list
    // itself is on screen.
    return m_badge->isVisible() ? m_badge->text() : QString();
}

bool ToolListCell::spinnerShown() const
{
    return m_spinner->isVisible();
}

void ToolListCell::restyle()
{
    TextStyle nameStyle = StyleTable::label(m_selected ? LabelStyle::ShadowsTitleForRightSelect : LabelStyle::ShadowsTitleForRight);
    // Japanese names run longer: a smaller face keeps them in the strip.
    if (CommonFunction::isJa())
        nameStyle = nameStyle.withFont(FontMapping::systemFont(10));
    StyleTable::apply(m_nameLabel, m_name, nameStyle);
    m_iconView->setPixmap(NamedImage::pixmap(iconName()));
    SizeBadge *badge = m_badge;
    badge->setSelected(m_selected);
    // A finished row without a size text shows no badge, and leaving state 2 hides it again.
    const bool showBadge = m_state == 2 && !m_sizeText.isEmpty();
    if (showBadge)
        badge->resetSizeText(m_sizeText);
    badge->setVisible(showBadge);
    update();
}

void ToolListCell::layoutBadge()
{
    // An ordinary row starts its icon at 9, the row with a heading at 47 + 9 = 56.
    const int top = m_headingHeight + 9;
    m_iconView->move((width() - iconSide) / 2, top);
    m_nameLabel->setGeometry(0, top + iconSide + 4, width(), 18);
    // This fixes the badge's right edge at 100 - 4 = 96, which resetSizeText() then keeps for
    // every text width.
    m_badge->move(width() - 4 - m_badge->width(), top - 7);
    m_spinner->move((width() + iconSide) / 2 + 1, top - 5);
}

void ToolListCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int h = height();
    if (m_heading)
        painter.drawPixmap(QRect(0, m_headingHeight - 1, width(), 1), NamedImage::pixmap(QStringLiteral("listline")));
    // The bottom pixel is left to the separator. A row of 63 gets a body of 62, and the tall row
    // of 110 gets 110 - 47 - 1 = 62 as well.
    const QRect body(0, m_headingHeight, width(), h - m_headingHeight - 1);
    if (m_selected) {
        painter.fillRect(body, QColor(65, 65, 73));
        painter.fillRect(QRect(0, body.top(), 3, body.height()), QColor(74, 220, 191));
    } else if (m_hovered) {
        painter.fillRect(body, QColor(46, 46, 51));
    }
    painter.drawPixmap(QRect(0, h - 1, width(), 1), NamedImage::pixmap(QStringLiteral("listline")));
}

void ToolListCell::mousePressEvent(QMouseEvent *event)
{
    // A press on the heading belongs to no tool, so it goes to the base class and is not reported.
    if (event->button() == Qt::LeftButton && event->position().y() >= m_headingHeight) {
        emit clicked(m_row);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ToolListCell::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ToolListCell::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

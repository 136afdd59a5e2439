/*
 * Builds a small popup with two step labels and paints its panel by hand. The labels are made
 * once, in the constructor; toggleUnder() then either hides the popup or sizes, places and shows
 * it. The window background is translucent, so what paintEvent() draws is the whole panel.
 */
#include "toolscreen/PopoverViewController.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"

namespace {

QLabel *makeStep(QWidget *parent, const char *name, const char *english)
{
    auto *label = new QLabel(LanguageSetting::localizedString(QString::fromLatin1(english)), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    // Light text, to be read on the dark panel painted behind the labels.
    palette.setColor(QPalette::WindowText, QColor(234, 234, 234));
    label->setPalette(palette);
    return label;
}

} // namespace

PopoverViewController::PopoverViewController(QWidget *parent)
    : QWidget(parent)
    , m_oneLabel(makeStep(this, "oneLabel", "1. Click here"))
    , m_twoLabel(makeStep(this, "twoLabel", "2. Find and remove it"))
{
    setObjectName(QStringLiteral("PopoverViewController"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    layout->addWidget(m_oneLabel);
    layout->addWidget(m_twoLabel);
    adjustSize();
}

void PopoverViewController::toggleUnder(QWidget *sender)
{
    if (isVisible()) {
        hide();
        return;
    }
    // The size must be settled first, since the centring below uses width().
    adjustSize();
    const QPoint below = sender->mapToGlobal(QPoint(sender->width() / 2, sender->height()));
    // Centres the popup under the sender with a gap of 4: if the sender's bottom centre is at
    // (500, 300) and the popup is 200 wide, it goes to (400, 304).
    move(below.x() - width() / 2, below.y() + 4);
    show();
}

void PopoverViewController::paintEvent(QPaintEvent *)
{
    // A dark, slightly see-through panel with round corners, like a heads-up display.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 34, 230));
    painter.drawRoundedRect(rect(), 8, 8);
}

/*
 * Builds a small dark help panel with an icon above two lines of text and paints its own rounded
 * background. The constructor fills a vertical layout, which gives the panel its size, and the
 * labels take their wording from the language setting. The painting covers just the rounded shape,
 * so a window showing this needs a translucent background for its corners to stay clear.
 */
#include "public/ui/HomeHelpViewController.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"

HomeHelpViewController::HomeHelpViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeHelpViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);

    auto *icon = new QLabel(this);
    icon->setPixmap(NamedImage::pixmap(QStringLiteral("leftbutton-home-normal")));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    // Both lines share this light ink, which has to stay readable on the dark background painted
    // below.
    const TextStyle light = StyleTable::label(LabelStyle::ShadowsTitleWithColor).withColor(QColor(234, 234, 234));
    m_oneText = new QLabel(this);
    m_oneText->setObjectName(QStringLiteral("oneText"));
    StyleTable::apply(m_oneText, LanguageSetting::localizedString(QStringLiteral("Home Folder")), light);
    layout->addWidget(m_oneText);

    m_twoText = new QLabel(this);
    m_twoText->setObjectName(QStringLiteral("twoText"));
    StyleTable::apply(m_twoText, LanguageSetting::localizedString(QStringLiteral("2. Click here")), light);
    layout->addWidget(m_twoText);
}

void HomeHelpViewController::paintEvent(QPaintEvent *)
{
    // A dark, slightly see-through panel with round corners, like a heads-up display.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the shape gets no outline. The fill's alpha of 230 out of 255 makes it about
    // 90 percent opaque.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 34, 230));
    painter.drawRoundedRect(rect(), 8, 8);
}

/*
 * Covers its parent with a dark panel and two centred texts, but only after a delay. The
 * constructor builds the labels hidden and starts a single-shot timer; reveal() then shows them
 * and lets paintEvent() fill the background.
 */
#include "vc/window/FinishingWorkPanel.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "public/ui/FontMapping.h"

namespace {

// The text is translated once, when the label is made.
QLabel *panelLabel(const char *english, int pointSize, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(LanguageSetting::localizedString(QString::fromUtf8(english)), parent);
    label->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), pointSize));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

FinishingWorkPanel::FinishingWorkPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FinishingWorkPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(80, 0, 80, 0);
    layout->setSpacing(14);
    // This stretch and the equal one at the end keep the two labels vertically centred.
    layout->addStretch(1);
    m_title = panelLabel("Finishing earlier work", 20, QColor(239, 239, 239), this);
    m_detail = panelLabel("Moravel is finishing what an earlier Moravel left unfinished, so that each item it was working on is "
                          "back under its name or in the Trash. The tools open when this is done.",
        13, QColor(200, 200, 206), this);
    m_title->hide();
    m_detail->hide();
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addStretch(1);
    // The panel is the timer's context, so if it is destroyed within the 250 ms, reveal() is not
    // called.
    QTimer::singleShot(revealAfterMs, this, &FinishingWorkPanel::reveal);
}

void FinishingWorkPanel::reveal()
{
    m_revealed = true;
    m_title->show();
    m_detail->show();
    // Asks for a repaint, since paintEvent() has drawn nothing while the flag was false.
    update();
}

void FinishingWorkPanel::paintEvent(QPaintEvent *)
{
    // Clear until revealed, yet it takes the clicks all the same.
    if (!m_revealed)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(36, 36, 41));
}

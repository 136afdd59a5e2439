/*
 * Shows a category's progress as either a running spinner or a tick, switched by setWorking. The
 * static title and imageName map a category to its text and icon without needing a row, so the
 * results list uses them too and both places match.
 */
#include "alias-shredder/ui/AliasProgressRow.h"

#include <QLabel>

#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageView.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

AliasProgressRow::AliasProgressRow(int category, QWidget *parent)
    : QWidget(parent)
    , m_icon(new ImageView(this))
    , m_title(ToolScreenStyle::makeLabel(this))
    , m_spinner(new ImageAnimiView(this))
    , m_done(new ImageView(this))
    , m_line(ToolScreenStyle::makeLine(this, QColor(60, 60, 68)))
{
    setFixedHeight(rowHeight);
    m_icon->setImageNamed(imageName(category));
    ToolScreenStyle::label(m_title, title(category), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 15), ToolScreenStyle::titleColor());
    m_done->setImageNamed(QStringLiteral("check-ok"));
    ViewTag::set(m_spinner, 100);
    ViewTag::set(m_done, 101);
    // m_working is already true, but only this call starts the spinner and hides the tick.
    setWorking(true);
}

// Only 0 is the broken category; any other number gets the valid one's title, and imageName
// follows the same rule.
QString AliasProgressRow::title(int category)
{
    return ToolScreenStyle::localized(category == 0 ? "Break Alias" : "Alias");
}

QString AliasProgressRow::imageName(int category)
{
    return category == 0 ? QStringLiteral("broken-alias-icon") : QStringLiteral("alias-icon");
}

void AliasProgressRow::setWorking(bool working)
{
    m_working = working;
    // The animation is stopped as well as hidden, so it does not keep running behind the tick.
    if (working)
        m_spinner->startAnimi();
    else
        m_spinner->stopAnimi();
    m_spinner->setVisible(working);
    m_done->setVisible(!working);
}

void AliasProgressRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_icon->setGeometry(0, (h - 28) / 2, 28, 28);
    m_title->setGeometry(42, 0, qMax(0, width() - 42 - 30), h);
    // Spinner and tick differ in size but share a centre 12 pixels from the right edge, so the
    // tick appears where the spinner was. The title ends 30 pixels before the edge to leave room
    // for them.
    m_spinner->setGeometry(width() - 22, (h - 20) / 2, 20, 20);
    m_done->setGeometry(width() - 20, (h - 16) / 2, 16, 16);
    m_line->setGeometry(0, h - 1, width(), 1);
}

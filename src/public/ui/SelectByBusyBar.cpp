/*
 * Shows a line of text with a Stop button in two states, working and stopped. Each state sets its
 * texts, then fit() sizes, shows and raises the bar, and clear() hides it.
 */
#include "public/ui/SelectByBusyBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "public/LanguageSetting.h"

namespace {

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromLatin1(key));
}

} // namespace

SelectByBusyBar::SelectByBusyBar(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_stop(new QPushButton(this))
{
    setObjectName(QStringLiteral("selectByBusy"));
    m_text->setObjectName(QStringLiteral("selectByBusyText"));
    m_stop->setObjectName(QStringLiteral("selectByStop"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_text);
    layout->addWidget(m_stop);
    // The click is only passed on: isWorking() stays true until the owner calls showStopped() or
    // clear().
    connect(m_stop, &QPushButton::clicked, this, &SelectByBusyBar::stopClicked);
    hide();
}

void SelectByBusyBar::showWorking()
{
    m_working = true;
    m_text->setText(localized("Selecting copies..."));
    m_stop->setText(localized("Stop"));
    m_stop->show();
    fit();
}

void SelectByBusyBar::showStopped()
{
    m_working = false;
    m_text->setText(localized("Select By stopped"));
    // A hidden button drops out of the layout's size hint, so fit() shrinks the bar to the text
    // alone.
    m_stop->hide();
    fit();
}

void SelectByBusyBar::clear()
{
    m_working = false;
    hide();
}

void SelectByBusyBar::fit()
{
    // Sized to its texts in every language; the page only places it.
    m_text->setMinimumWidth(m_text->sizeHint().width());
    resize(sizeHint());
    show();
    raise();
}

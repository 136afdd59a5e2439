/*
 * Lays a dimmed sheet over a window with a centred card that holds the language chooser. begin()
 * and end() show and hide it and announce each change with a signal. An event filter on the window
 * calls follow() at each resize, which keeps the sheet and its card in place.
 */
#include "vc/window/LanguageChooserSheet.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "vc/LanguageSettingVC.h"

LanguageChooserSheet::LanguageChooserSheet(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("languageSheet"));
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("languageCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("QWidget#languageCard { background: rgb(246,246,249); border-radius: 10px; }"));
    m_card->setFixedSize(340, 272);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);

    auto *close = new ImageButton(m_card);
    close->setObjectName(QStringLiteral("closeLanguage"));
    close->setImage(NamedImage::pixmap(QStringLiteral("exit-normal_10")));
    close->setAlternateImage(NamedImage::pixmap(QStringLiteral("exit-click_10")));
    close->setGeometry(10, 10, 18, 18);
    close->setToolTip(LanguageSetting::localizedString(QStringLiteral("Close")));
    close->setCursor(Qt::PointingHandCursor);
    // The click only emits closeRequested; the sheet stays up until end() is called.
    connect(close, &QAbstractButton::clicked, this, &LanguageChooserSheet::closeRequested);
    m_close = close;

    window->installEventFilter(this);
    hide();
    follow();
}

void LanguageChooserSheet::setChooser(LanguageSettingVC *chooser)
{
    // The pointer is a QPointer, so a chooser already destroyed elsewhere reads as null and this
    // delete does nothing.
    delete m_chooser;
    m_chooser = chooser;
    if (!chooser)
        return;
    chooser->setParent(m_card);
    m_card->layout()->addWidget(chooser);
    // The new chooser would otherwise lie above the close control, which sits on the card outside
    // the layout.
    m_close->raise();
}

void LanguageChooserSheet::begin()
{
    follow();
    show();
    raise();
    emit began();
}

void LanguageChooserSheet::end()
{
    // A repeated end() stops here and emits no second ended().
    if (!isVisible())
        return;
    hide();
    emit ended();
}

bool LanguageChooserSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

void LanguageChooserSheet::follow()
{
    if (QWidget *window = parentWidget())
        setGeometry(window->rect());
    // In a window of 900 by 600 the 340 by 272 card lands at (280, 164).
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void LanguageChooserSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24, 150));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

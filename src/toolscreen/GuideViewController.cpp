#include "toolscreen/GuideViewController.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "platform/NotificationCenter.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/TextFieldAddation.h"
#include "toolscreen/GuideDelegate.h"

namespace {

constexpr int arrowSide = 28;
constexpr int labelHeight = 24;
constexpr int exitSide = 18;

QLabel *makeGuideLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setGuideText(QLabel *label, const char *english)
{
    TextFieldAddation::setShadowsTitleGuide(label, LanguageSetting::localizedString(QString::fromLatin1(english)));
    QFont font = label->font();
    font.setPointSizeF(15);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(240, 240, 244));
    label->setPalette(palette);
}

} // namespace

GuideViewController::GuideViewController(QWidget *parent)
    : QWidget(parent)
    , m_oneLabel(makeGuideLabel(this, "oneLabel"))
    , m_twoLabel(makeGuideLabel(this, "twoLabel"))
    , m_oneImage(new ImageView(this))
    , m_twoImage(new ImageView(this))
    , m_exitButton(new ImageButton(this))
{
    setObjectName(QStringLiteral("GuideViewController"));
    m_oneImage->setObjectName(QStringLiteral("oneImage"));
    m_twoImage->setObjectName(QStringLiteral("twoImage"));
    m_oneImage->setImageNamed(QStringLiteral("guide-step-one"));
    m_twoImage->setImageNamed(QStringLiteral("guide-step-two"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_exitButton->setImage(NamedImage::pixmap(QStringLiteral("exit-light_10")));
    m_exitButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("exit-click_10")));
    m_exitButton->setFixedSize(exitSide, exitSide);
    m_exitButton->setCursor(Qt::PointingHandCursor);
    connect(m_exitButton, &QAbstractButton::clicked, this, &GuideViewController::onExit);
    setTexts();
}

void GuideViewController::setUninstall(bool uninstall)
{
    m_uninstall = uninstall;
    setTexts();
}

void GuideViewController::setTexts()
{
    if (m_uninstall) {
        m_twoLabel->hide();
        m_twoImage->hide();
        setGuideText(m_oneLabel, "Click the Scan Button");
    } else {
        m_twoLabel->show();
        m_twoImage->show();
        setGuideText(m_oneLabel, "1. Select Volume");
        setGuideText(m_twoLabel, "2. Click the Scan Button");
    }
    update();
}

void GuideViewController::onExit()
{
    if (m_delegate)
        m_delegate->exitGuide();
}

void GuideViewController::paintEvent(QPaintEvent *)
{
    // Dims the page under it; the steps stay readable over any screen.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 24, 200));
}

void GuideViewController::setTarget(QWidget *target)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (target)
        target->installEventFilter(this);
    placeSteps();
}

bool GuideViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            placeSteps();
    }
    return QWidget::eventFilter(watched, event);
}

void GuideViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSteps();
}

void GuideViewController::placeSteps()
{
    const int w = width();
    const int h = height();
    const int labelWidth = qMax(0, w - 80);
    m_exitButton->move(w - exitSide - 14, 14);
    // Step one points up at the list, step two down at the button row.
    m_oneImage->setGeometry((w - arrowSide) / 2, h / 5, arrowSide, arrowSide);
    m_oneLabel->setGeometry(40, m_oneImage->geometry().bottom() + 8, labelWidth, labelHeight);
    m_twoLabel->setGeometry(40, h - 150, labelWidth, labelHeight);
    m_twoImage->setGeometry((w - arrowSide) / 2, m_twoLabel->geometry().bottom() + 8, arrowSide, arrowSide);
    if (!m_uninstall)
        return;
    m_oneLabel->move(40, (h - labelHeight) / 2);
    if (!m_target || !m_target->isVisible()) {
        m_oneImage->hide();
        return;
    }
    // The arrow sits next to the control and points at it; the text sits
    // beside the arrow on the far side.
    const QRect target(mapFromGlobal(m_target->mapToGlobal(QPoint(0, 0))), m_target->size());
    const int x = target.center().x() - arrowSide / 2;
    const int gap = 6;
    const bool below = target.center().y() > h / 2;
    m_oneImage->setImageNamed(below ? QStringLiteral("guide-step-two") : QStringLiteral("guide-step-one"));
    if (below) {
        m_oneImage->setGeometry(x, target.top() - gap - arrowSide, arrowSide, arrowSide);
        m_oneLabel->move(40, m_oneImage->y() - gap - labelHeight);
    } else {
        m_oneImage->setGeometry(x, target.bottom() + gap, arrowSide, arrowSide);
        m_oneLabel->move(40, m_oneImage->geometry().bottom() + gap);
    }
    m_oneImage->show();
}

ImageButton *GuideViewController::addCoverButton()
{
    auto *button = new ImageButton(this);
    button->setObjectName(QStringLiteral("guideButton"));
    button->lower();
    return button;
}

void GuideViewController::fadeAway(QObject *screen)
{
    SettingModel::shareSettingModel().setFirstRun(false);
    NotificationCenter::defaultCenter().post(QStringLiteral("exitGuideNotfication"), QVariant::fromValue<QObject *>(screen));
    QPointer<GuideViewController> guide = this;
    OpacityEffect::fade(this, 0.0, 400, [guide] {
        if (!guide)
            return;
        if (auto *cover = guide->findChild<ImageButton *>(QStringLiteral("guideButton"), Qt::FindDirectChildrenOnly))
            cover->hide();
        guide->deleteLater();
    });
}

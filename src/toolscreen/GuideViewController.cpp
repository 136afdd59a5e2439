/*
 * Draws a dimming overlay whose steps, each a text and an arrow, are placed beside controls of the
 * page below. Changes of mode, targets, size or watched controls all end in placeSteps(), which
 * sets the default places, then lets pointAt() attach a step to its control and stepPast() push it
 * clear of other controls. Dismissal is split in two: onExit() only tells the delegate, while
 * fadeAway() records that the guide is done and removes the overlay.
 */
#include "toolscreen/GuideViewController.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/TextFieldAddation.h"
#include "shell/ShellDefaults.h"
#include "toolscreen/GuideDelegate.h"

namespace {

constexpr int arrowSide = 28;
constexpr int labelHeight = 24;
constexpr int exitSide = 18;

QLabel *makeGuideLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Clicks on the text pass through to what lies below it, such as the cover button.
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

bool GuideViewController::wanted()
{
    // Both conditions are needed: the first covers this run's state, the second what an earlier
    // run stored. fadeAway() sets both.
    return SettingModel::shareSettingModel().firstRun() && !UserDefaults::standard().boolForKey(ShellDefaults::guideDoneKey);
}

void GuideViewController::setUninstall(bool uninstall)
{
    m_uninstall = uninstall;
    setTexts();
}

void GuideViewController::setTexts()
{
    if (m_uninstall) {
        // placeSteps() returns before step two in this mode, so nothing shows the pair again until
        // the mode changes back.
        m_twoLabel->hide();
        m_twoImage->hide();
        setGuideText(m_oneLabel, "Click the Scan Button");
    } else {
        m_twoLabel->show();
        m_twoImage->show();
        setGuideText(m_oneLabel, "1. Select Volume");
        setGuideText(m_twoLabel, "2. Click the Scan Button");
    }
    placeSteps();
    update();
}

void GuideViewController::onExit()
{
    // Without a delegate the close mark does nothing; the guide never removes itself from here.
    if (m_delegate)
        m_delegate->exitGuide();
}

void GuideViewController::paintEvent(QPaintEvent *)
{
    // Dims the page under it; the steps stay readable over any screen.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 24, 200));
}

void GuideViewController::setTargets(QWidget *one, QWidget *two)
{
    QWidget *const targets[2] = {one, two};
    for (int step = 0; step < 2; ++step) {
        if (m_targets[step])
            m_targets[step]->removeEventFilter(this);
        m_targets[step] = targets[step];
        // Kept apart from the pointer, which turns null when the control is destroyed. A step
        // whose control has gone is then still treated as targeted and gets hidden, instead of
        // falling back to its default place.
        m_targeted[step] = targets[step] != nullptr;
        if (targets[step])
            targets[step]->installEventFilter(this);
    }
    placeSteps();
}

void GuideViewController::setKeepClear(const QList<QWidget *> &widgets)
{
    // The filter is taken off the old controls before the list is replaced, or they would go on
    // sending their events here. Entries whose control was destroyed are null and skipped.
    for (const QPointer<QWidget> &widget : std::as_const(m_keepClear)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_keepClear.clear();
    for (QWidget *widget : widgets) {
        m_keepClear.append(widget);
        widget->installEventFilter(this);
    }
    placeSteps();
}

bool GuideViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_targets[0] || watched == m_targets[1] || m_keepClear.contains(qobject_cast<QWidget *>(watched))) {
        const QEvent::Type type = event->type();
        // Only the control's own changes arrive here. When a parent moves and the control keeps
        // its place inside it, no Move event comes, so the page has to call placeSteps() itself.
        // The event is passed on, so the control still handles it.
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            placeSteps();
    }
    return QWidget::eventFilter(watched, event);
}

void GuideViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSteps();
}

// Every pass starts from the default places, so it can be repeated without shifts adding up. With
// a height of 500, step one's arrow is at 100 and its text at 135, while step two's text is at 350
// and its arrow at 381.
void GuideViewController::placeSteps()
{
    const int w = width();
    const int h = height();
    const int labelWidth = qMax(0, w - 80);
    m_exitButton->move(w - exitSide - 14, 14);
    // Step one points up at the list, step two down at the button row.
    m_oneImage->setImageNamed(QStringLiteral("guide-step-one"));
    m_oneImage->setGeometry((w - arrowSide) / 2, h / 5, arrowSide, arrowSide);
    m_oneLabel->setGeometry(40, m_oneImage->geometry().bottom() + 8, labelWidth, labelHeight);
    m_twoLabel->setGeometry(40, h - 150, labelWidth, labelHeight);
    m_twoImage->setGeometry((w - arrowSide) / 2, m_twoLabel->geometry().bottom() + 8, arrowSide, arrowSide);
    if (m_uninstall) {
        // With a single step the text sits in the middle and the arrow stays hidden unless
        // pointAt() finds a visible control for it.
        m_oneLabel->move(40, (h - labelHeight) / 2);
        m_oneLabel->show();
        m_oneImage->hide();
        // The single step keeps its text when its control is away.
        if (m_targeted[0])
            pointAt(m_oneLabel, m_oneImage, m_targets[0], true);
        return;
    }
    if (m_targeted[0])
        pointAt(m_oneLabel, m_oneImage, m_targets[0], false);
    if (m_targeted[1])
        pointAt(m_twoLabel, m_twoImage, m_targets[1], false);
}

void GuideViewController::pointAt(QLabel *label, ImageView *arrow, const QWidget *target, bool keepText)
{
    // isVisible() is also false when a parent is hidden, so a control on a page that is not
    // showing counts as absent.
    if (!target || !target->isVisible()) {
        arrow->hide();
        label->setVisible(keepText);
        return;
    }
    // The arrow sits under the control, pointing up, where the text fits
    // below it; else over it, pointing down, with the text above.
    const QRect place(mapFromGlobal(target->mapToGlobal(QPoint(0, 0))), target->size());
    const int x = place.center().x() - arrowSide / 2;
    const int gap = 6;
    // In a guide 500 high, a control ending at 400 needs 400 + 12 + 28 + 24 = 464, so the step
    // goes below it, the arrow at 406 and the text at 440. A control from 411 to 440 would need
    // 504, so the step goes above, the arrow at 377 and the text at 347.
    const bool roomBelow = place.bottom() + 2 * gap + arrowSide + labelHeight < height();
    arrow->setImageNamed(roomBelow ? QStringLiteral("guide-step-one") : QStringLiteral("guide-step-two"));
    if (roomBelow) {
        arrow->setGeometry(x, place.bottom() + gap, arrowSide, arrowSide);
        label->move(40, arrow->geometry().bottom() + gap);
    } else {
        arrow->setGeometry(x, place.top() - gap - arrowSide, arrowSide, arrowSide);
        label->move(40, arrow->y() - gap - labelHeight);
    }
    arrow->show();
    label->show();
    // The step moves on in the direction that leads away from its control, so it cannot be pushed
    // back over it.
    stepPast(label, arrow, roomBelow ? 1 : -1);
}

void GuideViewController::stepPast(QLabel *label, ImageView *arrow, int direction)
{
    const int gap = 6;
    // A control moved past may bring the step onto another: go on until
    // none is covered (at most once per control).
    for (qsizetype round = 0; round < m_keepClear.size(); ++round) {
        // The united rectangle is as wide as the text, so a control beside the narrow arrow counts
        // as covered too.
        const QRect step = arrow->geometry() | label->geometry();
        int shift = 0;
        for (const QPointer<QWidget> &widget : std::as_const(m_keepClear)) {
            if (!widget || !widget->isVisible())
                continue;
            const QRect place(mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))), widget->size());
            if (!place.intersects(step))
                continue;
            // Moving down, a step whose top is 406 over a control ending at 439 needs 439 - 406 +
            // 6 = 39, which puts its top at 445. The largest need of the round is used, so one
            // move clears each control the step touched.
            const int needed = direction < 0 ? step.bottom() - place.top() + gap : place.bottom() - step.top() + gap;
            shift = qMax(shift, needed);
        }
        if (shift == 0)
            return;
        arrow->move(arrow->x(), arrow->y() + direction * shift);
        label->move(label->x(), label->y() + direction * shift);
    }
}

ImageButton *GuideViewController::addCoverButton()
{
    auto *button = new ImageButton(this);
    button->setObjectName(QStringLiteral("guideButton"));
    // Lowered beneath the steps and the close mark, so the close mark still gets its own clicks.
    // The caller gives the button its size and connects its click.
    button->lower();
    return button;
}

void GuideViewController::fadeAway(QObject *screen)
{
    // The flags are set before the fade starts, so wanted() is already false during the 400
    // milliseconds in which the guide is still visible.
    SettingModel::shareSettingModel().setFirstRun(false);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(ShellDefaults::guideDoneKey, true);
    defaults.synchronize();
    NotificationCenter::defaultCenter().post(QStringLiteral("exitGuideNotfication"), QVariant::fromValue<QObject *>(screen));
    // The page may be destroyed with the guide while the fade runs; the guarded pointer lets the
    // callback notice that.
    QPointer<GuideViewController> guide = this;
    OpacityEffect::fade(this, 0.0, 400, [guide] {
        if (!guide)
            return;
        // Found by the name addCoverButton() gives it; a guide without a cover button simply skips
        // this.
        if (auto *cover = guide->findChild<ImageButton *>(QStringLiteral("guideButton"), Qt::FindDirectChildrenOnly))
            cover->hide();
        guide->deleteLater();
    });
}

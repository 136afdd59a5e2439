/*
 * Saves a picture of a widget and then, if its window is visible, still and unveiled, has the
 * contrast of the texts judged. The picture shows the given widget, but the judging covers its
 * whole window. The returned value tells only whether the picture was saved.
 */
#include "support/Screenshot.h"

#include <QAbstractAnimation>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "toolscreen/GuideViewController.h"

namespace {

// An animation counts only when the window is among its QObject ancestors, and a paused one is not
// Running.
bool moving(const QWidget *window)
{
    const QList<QAbstractAnimation *> animations = window->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.cbegin(), animations.cend(),
        [](const QAbstractAnimation *animation) { return animation->state() == QAbstractAnimation::Running; });
}

bool veiled(const QWidget *window)
{
    const QList<GuideViewController *> guides = window->findChildren<GuideViewController *>();
    return std::any_of(guides.cbegin(), guides.cend(), [](const GuideViewController *guide) { return guide->isVisible(); });
}

} // namespace

bool Screenshot::save(QWidget *shown, const QString &name, Taken taken, Texts texts)
{
    // A few turns of the event loop; a longer wait would let the state move on.
    if (taken == Taken::AfterLayouts)
        QTest::qWait(60);
    const bool saved = shown->grab().save(TestEnvironment::artifactDir() + QLatin1Char('/') + name);
    QWidget *window = shown->window();
    if (texts == Texts::Judged && window->isVisible() && !moving(window) && !veiled(window))
        TextContrast::expectEveryTextReadable(window, name);
    return saved;
}

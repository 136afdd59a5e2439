#include "support/Screenshot.h"

#include <QAbstractAnimation>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "toolscreen/GuideViewController.h"

namespace {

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

void Screenshot::save(QWidget *shown, const QString &name)
{
    // A few turns of the event loop for pending layouts. Nothing to wait
    // for, and a longer wait would let the state move on.
    QTest::qWait(60);
    shown->grab().save(TestEnvironment::artifactDir() + QLatin1Char('/') + name);
    QWidget *window = shown->window();
    if (!moving(window) && !veiled(window))
        TextContrast::expectEveryTextReadable(window, name);
}

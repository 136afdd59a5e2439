/*
 * Delivers pending events first, since a layout may start an animation, and then polls until
 * nothing under the root is animating.
 */
#include "support/Settle.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <algorithm>

namespace Settle {

bool untilStill(const QObject *root, int ms)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return QTest::qWaitFor(
        [root] {
            // Gathered afresh on each poll, as animations may come and go meanwhile.
            const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
            return std::none_of(animations.begin(), animations.end(),
                [](const QAbstractAnimation *animation) { return animation->state() == QAbstractAnimation::Running; });
        },
        ms);
}

} // namespace Settle

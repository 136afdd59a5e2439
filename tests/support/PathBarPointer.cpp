/*
 * Checks that a path bar's text stays readable, both untouched and with one of its folders lit
 * under the pointer. The path must first be found among the texts the window draws, since the
 * contrast check could otherwise pass without having judged it. Then the pointer is moved on to a
 * folder, the highlight is confirmed, and every text is judged again.
 */
#include "support/PathBarPointer.h"

#include "support/DrawnTexts.h"
#include "support/TextContrast.h"

#include "public/ui/PathControl.h"
#include "public/ui/PathView.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace PathBarPointer {

bool pathDrawn(QWidget *window, const PathControl *bar)
{
    const QString path = bar->pathView()->path();
    const QList<DrawnTexts::Text> texts = DrawnTexts::of(window);
    // Pieces under 12 characters do not count, so a short label that happens to occur in the path
    // is no match.
    return std::any_of(
        texts.cbegin(), texts.cend(), [&path](const DrawnTexts::Text &text) { return text.text.size() >= 12 && path.contains(text.text); });
}

int pointAtFolder(PathControl *bar)
{
    const QList<QPushButton *> folders = bar->pathView()->buttons();
    for (int k = 0; k < folders.size(); ++k) {
        // Adding contentX turns a button's centre into the bar's own coordinates. In a bar 300 px
        // wide, centres from 41 to 259 are taken.
        const int x = int(bar->contentX()) + folders.at(k)->geometry().center().x();
        if (x > 40 && x < bar->width() - 40) {
            QTest::mouseMove(bar, QPoint(x, folders.at(k)->geometry().center().y()));
            QCoreApplication::processEvents();
            return k;
        }
    }
    return -1;
}

void expectPathReads(QWidget *window, PathControl *bar, const QString &where, const std::function<void()> &whenLit)
{
    EXPECT_TRUE(pathDrawn(window, bar)) << "the path bar's text is not among the texts judged";
    TextContrast::expectEveryTextReadable(window, where);

    const int folder = pointAtFolder(bar);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(bar->pathView()->highlighted(), folder);
    if (whenLit)
        whenLit();
    TextContrast::expectEveryTextReadable(window, where + QStringLiteral(", a folder lit"));
}

} // namespace PathBarPointer

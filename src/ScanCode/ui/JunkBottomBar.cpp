/*
 * Builds a bar of three overlaid views, for the clean's progress, the remove button and the log
 * button, and ties the bar's own visibility to theirs. Whoever uses the bar shows or hides single
 * parts; a watcher on those parts then decides whether the bar stays. One layout method places the
 * parts of all three views.
 */
#include "ScanCode/ui/JunkBottomBar.h"

#include "ScanCode/ui/JunkPageParts.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/ToolScreenStyle.h"
#include "toolscreen/VisibilityWatch.h"

JunkBottomBar::JunkBottomBar()
    : StripView(64, QColor(45, 45, 51), true)
{
    // layoutParts uses parts of all three views, so it must not run before continueButton exists.
    firstView = new LayoutView(this, [this] { layoutParts(); });
    cleanProgressView = new QWidget(firstView);
    ToolScreenStyle::fillBackground(cleanProgressView, QColor(38, 38, 44));
    cleanProView = new ProgereeParentView(cleanProgressView);
    cleanProgressView->hide();
    cleanStopButton = JunkPageParts::makeTitledButton(firstView, ToolScreenStyle::localized("STOP"));
    cleanStopButton->hide();

    detailView = new LayoutView(this, [this] { layoutParts(); });
    cleanDetailButtonView = JunkPageParts::makeButtonGroup(detailView, &cleanDetailButton, &cleanButtonText, &detailClearButtonImage,
        ToolScreenStyle::localized("REMOVE"), QStringLiteral("bottom-button-trash"));
    detailView->hide();

    cleanBottom = new LayoutView(this, [this] { layoutParts(); });
    continueButton = ToolScreenStyle::makePrimaryButton(cleanBottom);
    StyleTable::apply(continueButton, ToolScreenStyle::localized("HIDE LOG"),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14)));
    cleanBottom->hide();

    // The bar shows only while the clean's progress, the category list's
    // remove or the log's button is in it.
    const auto follow = [this] {
        // isVisibleTo ignores whether the bar itself is hidden. With isVisible, a hidden bar would
        // hide its parts too and could not come back.
        setVisible(cleanProgressView->isVisibleTo(this) || cleanStopButton->isVisibleTo(this) || detailView->isVisibleTo(this)
            || cleanBottom->isVisibleTo(this));
    };
    auto *watch = new VisibilityWatch(this, follow);
    // firstView is watched as well, because hiding it changes the answer for the two parts inside
    // it.
    for (QWidget *watched : std::initializer_list<QWidget *>{firstView, cleanProgressView, cleanStopButton, detailView, cleanBottom})
        watched->installEventFilter(watch);
    // Every part starts hidden, so this first call hides the bar.
    follow();
}

void JunkBottomBar::layoutParts()
{
    const int barWidth = JunkPageParts::progressBarWidth;
    const int w = firstView->width();
    const int h = firstView->height();
    // Bar, gap and STOP are centred as one group: at 900 wide with a 100 wide button the group is
    // 460, the bar starts at 220 and STOP at 580.
    const int groupWidth = barWidth + 20 + cleanStopButton->width();
    const int barX = (w - groupWidth) / 2;
    cleanProgressView->setGeometry(barX, (h - 6) / 2, barWidth, 6);
    cleanProView->setGeometry(0, 0, barWidth, 6);
    cleanStopButton->move(barX + barWidth + 20, (h - cleanStopButton->height()) / 2);
    cleanDetailButtonView->move(
        (detailView->width() - cleanDetailButtonView->width()) / 2, (detailView->height() - cleanDetailButtonView->height()) / 2);
    continueButton->move((cleanBottom->width() - continueButton->width()) / 2, (cleanBottom->height() - continueButton->height()) / 2);
}

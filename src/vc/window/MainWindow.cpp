/*
 * Builds the window's fixed frame once, in the constructor: a title bar, a hairline and a body
 * stacked over the painted background. Screens then come and go through install and uninstall,
 * which use the layout that every area gets at creation. The tool page, the one-click page and the
 * overlay share one grid cell of the body, so switching pages is hiding one and showing the other.
 * The title label and the size grip sit in no layout; placeFloating positions them, and must run
 * after a change to the window size, the title or the strip.
 */
#include "vc/window/MainWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "vc/window/MoveWindowImageView.h"
#include "vc/window/ToolListView.h"
#include "vc/window/WindowButton.h"

namespace {

// Giving the layout its area as parent also installs it there, which is what lets install find it
// later through area->layout().
QVBoxLayout *fillLayout(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    // The background paints rounded corners; without translucency the pixels outside them could
    // not show the desktop.
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(880, 580);
    resize(880, 580);

    m_background = new MoveWindowImageView(this);
    setCentralWidget(m_background);
    auto *outer = fillLayout(m_background);

    // Title bar: window buttons over the list strip, then the tool caption or
    // the way back to the one-click page, the title, and the screen's own area.
    auto *titleBar = new QWidget(m_background);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    titleBar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    titleBar->setFixedHeight(titleBarHeight);
    m_windowButtonView = new QWidget(titleBar);
    // Centred by hand: (44 - 18) / 2 = 13 pixels from the top. It stays out of the bar's layout,
    // which starts further right.
    m_windowButtonView->setGeometry(0, (titleBarHeight - 18) / 2, 70, 18);

    m_cleanupText = new QLabel(titleBar);
    // Presses on the caption fall through to the title bar, which leaves them to m_background,
    // where the window drag starts.
    m_cleanupText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *back = new ImageButton(titleBar);
    back->setCursor(Qt::PointingHandCursor);
    m_backScanButton = back;
    connect(back, &QAbstractButton::clicked, this, &MainWindow::backScanClicked);

    m_titleText = new QLabel(titleBar);
    m_titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_wcContentTopView = makeArea(titleBar, "wcContentTopView");

    auto *bar = new QHBoxLayout(titleBar);
    // The left margin is 100 + 20 = 120, clear of the window buttons, which end at 70.
    bar->setContentsMargins(MoveWindowImageView::stripWidth + 20, 0, 16, 0);
    bar->setSpacing(12);
    bar->addWidget(m_backScanButton);
    bar->addWidget(m_cleanupText);
    bar->addStretch(1);
    bar->addWidget(m_wcContentTopView);
    outer->addWidget(titleBar);

    // A hairline between the title bar and the tool area, right of the list strip.
    auto *rule = new QWidget(m_background);
    rule->setFixedHeight(1);
    m_ruleLayout = new QHBoxLayout(rule);
    m_ruleLayout->setContentsMargins(MoveWindowImageView::stripWidth, 0, 0, 0);
    auto *line = new QWidget(rule);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, QColor(44, 44, 49));
    line->setPalette(linePalette);
    m_ruleLayout->addWidget(line);
    outer->addWidget(rule);

    // Body: the tool area and the one-click page share one place; the grant
    // overlay lies over both.
    m_body = new QWidget(m_background);
    m_bodyLayout = new QGridLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The body alone stretches: at the minimum height it gets 580 - 44 - 1 = 535 pixels.
    outer->addWidget(m_body, 1);

    m_detailView = new QWidget(m_body);
    m_detailView->setObjectName(QStringLiteral("DetailView"));
    auto *detail = new QHBoxLayout(m_detailView);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    m_leftView = new QWidget(m_detailView);
    m_leftView->setFixedWidth(MoveWindowImageView::stripWidth);
    m_tableView = new ToolListView(m_leftView);
    fillLayout(m_leftView)->addWidget(m_tableView);
    detail->addWidget(m_leftView);

    m_rightView = new QWidget(m_detailView);
    auto *right = fillLayout(m_rightView);
    m_topView = makeArea(m_rightView, "topView");
    m_contentView = makeArea(m_rightView, "contentView");
    m_bottomView = makeArea(m_rightView, "bottomView");
    // Overrides makeArea's policy, which would hold the content to its size hint; this area takes
    // the height that top and bottom leave.
    m_contentView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    right->addWidget(m_topView);
    right->addWidget(m_contentView, 1);
    right->addWidget(m_bottomView);
    detail->addWidget(m_rightView, 1);
    m_bodyLayout->addWidget(m_detailView, 0, 0);

    m_scanView = new QWidget(m_body);
    m_scanView->setObjectName(QStringLiteral("scanView"));
    fillLayout(m_scanView);
    m_scanView->hide();
    // Same cell as the detail view. A hidden widget takes no room in a layout, so the visible page
    // fills the body.
    m_bodyLayout->addWidget(m_scanView, 0, 0);

    m_sizeGrip = new QSizeGrip(m_background);
    m_sizeGrip->setFixedSize(14, 14);
    m_sizeGrip->setStyleSheet(QStringLiteral("background: transparent;"));
    m_sizeGrip->raise();
    setResizable(true);

    // Comes last because placeFloating does nothing until the rule's layout and the grip exist.
    setTitle(QStringLiteral("Moravel"));
}

QWidget *MainWindow::makeArea(QWidget *parent, const char *name)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QString::fromLatin1(name));
    // The height never exceeds the size hint, so an area with no view in it collapses to nothing.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    fillLayout(area);
    return area;
}

void MainWindow::buildWindowButtons()
{
    // A second call changes nothing, so buttons and connections are not doubled.
    if (!m_windowButtons.isEmpty())
        return;
    const char *prefixes[] = {"exit-", "min-", "max-"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new WindowButton(QString::fromLatin1(prefixes[i]), m_windowButtonView);
        // Left edges at 10, 30 and 50. The list order of close, minimise, full screen is what the
        // connections below index.
        button->move(10 + 20 * i, 0);
        button->show();
        m_windowButtons.append(button);
    }
    connect(m_windowButtons[0], &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_windowButtons[1], &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_windowButtons[2], &QAbstractButton::clicked, this, [this] { isFullScreen() ? showNormal() : showFullScreen(); });
}

void MainWindow::setTitle(const QString &title)
{
    setWindowTitle(title);
    StyleTable::apply(m_titleText, title,
        StyleTable::label(LabelStyle::ShadowsTitleCentre7).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 13)));
    // The label needs its new width before placeFloating can centre it.
    m_titleText->adjustSize();
    placeFloating();
}

void MainWindow::placeFloating()
{
    // m_titleText, m_background and m_detailView are created before the grip, so this test covers
    // them too.
    if (!m_sizeGrip || !m_ruleLayout)
        return;
    // Centred over the area right of the list strip, like the screens below it.
    const int left = stripShown() ? MoveWindowImageView::stripWidth : 0;
    // With a width of 880, the strip shown and a title 60 wide, x is 100 + (880 - 100 - 60) / 2 =
    // 460; without the strip it is 410.
    m_titleText->move(left + (width() - left - m_titleText->width()) / 2, (titleBarHeight - m_titleText->height()) / 2);
    m_ruleLayout->setContentsMargins(left, 0, 0, 0);
    m_sizeGrip->move(width() - m_sizeGrip->width(), height() - m_sizeGrip->height());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeFloating();
}

void MainWindow::setBackTitle(const QString &title)
{
    StyleTable::apply(m_backScanButton, title, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(QColor(74, 220, 191)));
    // Measured after the title is applied, since a fixed size does not follow later text by
    // itself.
    m_backScanButton->setFixedSize(m_backScanButton->sizeHint());
}

// Adding to the layout also makes the area the view's parent. Views already there stay and the new
// one goes below them, so take the old one out first. A null area or view changes nothing.
void MainWindow::install(QWidget *area, QWidget *view)
{
    if (!area || !view)
        return;
    area->layout()->addWidget(view);
    view->show();
}

void MainWindow::uninstall(QWidget *view)
{
    if (!view || !view->parentWidget())
        return;
    if (QLayout *layout = view->parentWidget()->layout())
        layout->removeWidget(view);
    // Without a parent the view is a hidden top-level widget that this window no longer deletes;
    // whoever took it out must keep or delete it. The show() in install brings it back.
    view->hide();
    view->setParent(nullptr);
}

void MainWindow::setScanPage(QWidget *page)
{
    install(m_scanView, page);
}

bool MainWindow::stripShown() const
{
    // isHidden tells only whether the page itself was hidden. isVisible would also be false while
    // the window is not yet on screen, and the title would be centred wrongly.
    return !m_background->showHome() && !m_detailView->isHidden();
}

void MainWindow::setShowHome(bool home)
{
    m_background->setShowHome(home);
    placeFloating();
}

void MainWindow::showDetailPage()
{
    // Hiding first keeps the two pages from sharing the cell. placeFloating comes last because
    // stripShown reads the detail view's state.
    m_scanView->hide();
    m_detailView->show();
    m_background->setStripShown(true);
    placeFloating();
}

void MainWindow::showScanPage()
{
    m_detailView->hide();
    m_scanView->show();
    m_background->setStripShown(false);
    placeFloating();
}

// The previous overlay goes out first, parentless but not deleted, so there is at most one.
// Passing null only clears it.
void MainWindow::setOverlay(QWidget *view)
{
    removeOverlay();
    m_overlay = view;
    if (!view)
        return;
    m_bodyLayout->addWidget(view, 0, 0);
    view->show();
    view->raise();
}

void MainWindow::removeOverlay()
{
    if (!m_overlay)
        return;
    m_bodyLayout->removeWidget(m_overlay);
    m_overlay->hide();
    m_overlay->setParent(nullptr);
    m_overlay = nullptr;
}

void MainWindow::setResizable(bool resizable)
{
    // Switching off pins the window at the size it has at that moment and hides the grip.
    m_resizable = resizable;
    m_sizeGrip->setVisible(resizable);
    if (resizable)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else
        setFixedSize(size());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // With no guard set the window closes freely. A refusal returns before closed() is emitted, so
    // listeners hear only of closes that happened.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void MainWindow::changeEvent(QEvent *event)
{
    // Qt sends ActivationChange on losing activation too; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit becameKey();
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange) {
        for (WindowButton *button : std::as_const(m_windowButtons))
            button->update();
        // The background squares its corners in full screen or when maximised, so a state change
        // needs a repaint.
        m_background->update();
    }
    QMainWindow::changeEvent(event);
}

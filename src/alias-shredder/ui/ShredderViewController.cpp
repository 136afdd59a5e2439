/*
 * Leads the user from a picked list through a question and a shredding run to a result page.
 * onShredder asks, reallyShreder slides the cleaning page in and then starts the worker, and
 * endIfReady ends the run once two things have happened in either order: the list called
 * cleanFinish and the worker's result reached storeResult. endRun then shows what was destroyed
 * and what stayed, and onDone opens the folder page again. m_run numbers the runs, so a late
 * callback of an earlier one is dropped. The worker touches no widgets, just the shared
 * ShredderFiles and copies.
 */
#include "alias-shredder/ui/ShredderViewController.h"

#include <QLabel>
#include <QVBoxLayout>

#include "alias-shredder/ShredderFiles.h"
#include "alias-shredder/ui/FolderToolLayout.h"
#include "alias-shredder/ui/ShredderCleanProgressViewController.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int bottomBarHeight = 64;
constexpr int barWidth = 340;
constexpr int paneWidth = 460;
const QString kWarningHidden = QStringLiteral("EraserWarningHidden");

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

ImageButton *titledButton(ImageButton *button, const QString &title)
{
    StyleTable::apply(
        button, title, StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ShredderViewController::ShredderViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

ShredderViewController::~ShredderViewController() = default;

int ShredderViewController::pageWidth() const
{
    return m_page ? m_page->width() : 0;
}

QWidget *ShredderViewController::loadView()
{
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_page->setObjectName(QStringLiteral("ShredderViewController"));
    m_noCleanView = new LayoutView(m_page, [this] { layoutPage(); });
    m_cleanView = new QWidget(m_page);
    m_cleanView->hide();
    // What runs, over the cleaning screen.
    m_shredderView = ToolPageParts::removalHeading(
        m_cleanView, localized("Eraser"), localized("You can delete unwanted files or folders permanently."), QStringLiteral("raser-icon"));
    m_shredderView->setObjectName(QStringLiteral("shredderView"));
    m_fileSlectView = new QWidget(m_noCleanView);
    m_listParentView = new QWidget(m_noCleanView);
    m_listParentView->hide();

    m_selectFileVC = new SelectFilleViewController(m_fileSlectView);
    m_selectFileVC->setSupportFile(true);
    m_selectFileVC->setTitleStr(localized("Eraser"));
    m_selectFileVC->setDetailStr(localized("You can delete unwanted files or folders permanently."));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("raser-icon")));
    m_selectFileVC->setDelegate(this);
    m_selectFileVC->setDatas(&m_files);

    // Erase sits in the panel's own button band.
    m_scanTextView = new QWidget(m_selectFileVC->scanView());
    m_shredderButton = titledButton(ToolScreenStyle::makePrimaryButton(m_scanTextView), localized("Erase"));
    m_shredderButton->setObjectName(QStringLiteral("shredderButton"));
    // placePanel centres this wrapper and updateFile dims it, so it is cut to the button's size.
    m_scanTextView->setFixedSize(m_shredderButton->size());
    connect(m_shredderButton, &QAbstractButton::clicked, this, &ShredderViewController::onShredder);

    m_doneButton = titledButton(ToolScreenStyle::makePrimaryButton(m_noCleanView), localized("Continue"));
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    connect(m_doneButton, &QAbstractButton::clicked, this, &ShredderViewController::onDone);
    m_doneButton->hide();

    // The bar and Stop live in the window's bottom strip while a run goes on.
    m_bottomBar = new LayoutView(nullptr, [this] { layoutBottomBar(); });
    m_bottomBar->setFixedHeight(bottomBarHeight);
    ToolScreenStyle::fillBackground(m_bottomBar, QColor(45, 45, 51));
    m_progressParentView = new QWidget(m_bottomBar);
    ToolScreenStyle::fillBackground(m_progressParentView, QColor(38, 38, 44));
    m_progressView = new ProgereeParentView(m_progressParentView);
    m_stopButton = ToolScreenStyle::makeSecondaryButton(m_bottomBar);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    StyleTable::apply(m_stopButton, localized("Stop"),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12)));
    connect(m_stopButton, &QAbstractButton::clicked, this, &ShredderViewController::onStop);
    m_bottomBar->hide();
    m_bottomView = adoptView(new QWidget);
    auto *bottomLayout = new QVBoxLayout(m_bottomView);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_bottomBar);

    m_wcTopView = adoptView(FolderToolLayout::makeHomeBar(&m_backHomeButton));
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &ShredderViewController::onBackHome);

    // An empty list leaves Erase off and dimmed. The call also runs layoutPage, which uses the
    // panel, both pages and the Continue button, so it has to come after all of them are made.
    updateFile(false);
    m_shredderButton->show();
    layoutPage();
    return m_page;
}

QWidget *ShredderViewController::getBottomView()
{
    view();
    return m_bottomView;
}

QWidget *ShredderViewController::getWCTopView()
{
    view();
    return m_wcTopView;
}

void ShredderViewController::start()
{
    view();
    m_backHomeButton->setVisible(comeHome() && !busy());
    if (m_fileSlectView->isVisible())
        m_selectFileVC->startAnimi();
}

void ShredderViewController::exit()
{
    // A page never built has nothing to stop, and leaving should not build it.
    if (!m_page)
        return;
    m_backHomeButton->hide();
    m_selectFileVC->stopAnimi();
}

// view() comes first because the folder page must exist to be asked. isHidden() stays false while
// only a parent is off screen, unlike the negation of isVisible(), so paths can be added before
// the window shows.
void ShredderViewController::addFiles(const QStringList &paths)
{
    view();
    // Nothing joins a run under way, nor the finished page before Done.
    if (busy() || m_fileSlectView->isHidden())
        return;
    m_selectFileVC->addFileFromDrag(paths);
}

void ShredderViewController::onAddFile()
{
    m_selectFileVC->addFile();
}

void ShredderViewController::onRemoveFile()
{
    m_selectFileVC->onAllClean();
}

void ShredderViewController::updateFile(bool hasEntries)
{
    m_shredderButton->setEnabled(hasEntries);
    PageAnimator::setOpacity(m_scanTextView, hasEntries ? 1.0 : 0.5);
    // The panel grows with its list.
    layoutPage();
}

// The question

void ShredderViewController::onShredder()
{
    if (busy() || m_files.isEmpty())
        return;
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    SoundPlayer::player().playClikSelectSound();
    if (UserDefaults::standard().boolForKey(kWarningHidden)) {
        reallyShreder();
        return;
    }
    AlertRequest request;
    const char *question
        = m_files.size() < 2 ? "Are you sure to delete this %ld item permanently?" : "Are you sure to delete these %ld items permanently?";
    // The number goes in after translation, so a translation can put it where its grammar needs
    // it; the key itself has to keep %ld.
    request.messageText = localized(question).replace(QLatin1String("%ld"), QString::number(m_files.size()));
    request.informativeText = localized("The operation cannot be undone");
    // YES has to stay first: alertDidEnd starts the run on index 0 and on no other.
    request.buttons = {localized("YES"), localized("NO")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.windowSize = AlertPanel::sheetSize();
    // The answer comes through a callback, by which time the screen may be gone; the guard is null
    // then.
    QPointer<ShredderViewController> guard(this);
    // Paired with setMenuItem(true) at the top of alertDidEnd, which runs for either answer.
    if (delegate())
        delegate()->setMenuItem(false);
    AlertPanel::runSheet(m_page->window(), request, [guard](const AlertResult &result) {
        if (guard)
            guard->alertDidEnd(result);
    });
}

// The box is stored before the answer is looked at, so NO with the box ticked shreds nothing now
// but lets the next press of Erase start at once.
void ShredderViewController::alertDidEnd(const AlertResult &result)
{
    if (delegate())
        delegate()->setMenuItem(true);
    // The box counts whichever button ended the question.
    if (result.suppressed) {
        UserDefaults::standard().setBool(kWarningHidden, true);
        UserDefaults::standard().synchronize();
    }
    if (result.buttonIndex == 0)
        reallyShreder();
}

// The run

void ShredderViewController::reallyShreder()
{
    view();
    if (busy() || m_files.isEmpty())
        return;
    setIsDoing(true);
    // The new number makes callbacks of the last run stale. The two halves endIfReady waits for,
    // m_cleanResult and m_cleanFinishCalled, are cleared before anything can set them for this
    // run.
    ++m_run;
    m_cleanResult.reset();
    m_cleanFinishCalled = false;
    m_fileSlectView->hide();
    m_doneButton->hide();
    m_listParentView->show();
    m_backHomeButton->hide();
    if (delegate()) {
        delegate()->setWindowZoomDisable();
        delegate()->startRotateAnimi(index());
    }

    // Whole path components: "/t/Doc" never swallows "/t/Documents/x".
    m_jobItems = CommonFunction::removePathForDuplicate(m_files);

    m_bottomBar->show();
    m_stopButton->hide();
    // The bar creeps towards 0.97 and keeps the rest for the end: willCleanFinish raises the speed
    // from 0.03 to 0.3, tenfold, and only then aims at 1.
    m_progressView->setSpeed(0.03f);
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();

    if (!m_cleanVC) {
        m_cleanVC = new ShredderCleanProgressViewController(m_listParentView);
        m_cleanVC->setDelegate(this);
    }
    m_cleanVC->startClean(m_jobItems);
    m_cleanVC->show();

    ShredderFiles *engine = ShredderFiles::shareShredder();
    // Cleared here, not on the worker: a Stop pressed before it runs holds.
    engine->setStop(false);
    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanView);
    engine->creatCleanData(m_jobItems);
    m_cleanReportVC->setDatas(engine->cleanDatas());
    m_cleanReportVC->setDelegate(this);
    const int width = pageWidth();
    // Parked one page width to the right, where keepBeside holds it through the layoutPage below
    // because its x is positive; the slide then brings it to 0 while the other page leaves to the
    // left.
    m_cleanView->setGeometry(width, 0, width, m_page->height());
    placeCleanView(width, m_page->height());
    m_cleanView->show();
    m_cleanReportVC->show();
    layoutPage();

    const quint64 run = m_run;
    const QStringList items = m_jobItems;
    QPointer<ShredderViewController> guard(this);
    PageAnimator::slide(m_noCleanView, -width);
    // Work starts only when the slide has ended, and not at all if the screen is gone or another
    // run has begun.
    PageAnimator::slide(m_cleanView, 0, [guard, run, items] {
        if (!guard || guard->m_run != run)
            return;
        guard->m_noCleanView->hide();
        // The worker gets items by copy and merely carries guard along: the screen can be
        // destroyed on the main thread at any moment, so guard is tested only there.
        Dispatch::async([guard, run, items] {
            ShredderFiles *shredder = ShredderFiles::shareShredder();
            // Folders are listed first and shown with what they hold.
            const QHash<QString, qint64> sizes = shredder->chosenFolderSizes();
            // Posted before the shredding call, which keeps the worker until it returns, so the
            // sizes can show while the run goes on.
            Dispatch::mainAsync([guard, run, sizes] {
                if (guard && guard->m_run == run)
                    guard->showFolderSizes(sizes);
            });
            const CleanResultPtr result = shredder->shredderFiles(items);
            Dispatch::mainAsync([guard, run, result] {
                if (guard)
                    guard->storeResult(run, result);
            });
        });
        guard->m_stopButton->show();
        guard->layoutBottomBar();
    });
}

void ShredderViewController::showFolderSizes(const QHash<QString, qint64> &sizes)
{
    if (!m_cleanReportVC)
        return;
    // Rows without an entry in sizes keep the size they have. The rows are changed through
    // pointers, so the list needs only a repaint.
    for (const CleanDataPtr &row : ShredderFiles::shareShredder()->cleanDatas()) {
        if (sizes.contains(row->path()))
            row->setSize(sizes.value(row->path()));
    }
    m_cleanReportVC->listView()->update();
}

// Asks the engine and the list to stop but does not end the run itself: the worker's result still
// has to arrive. Hiding the button bars a second press.
void ShredderViewController::onStop()
{
    SoundPlayer::player().playClikSelectSound();
    ShredderFiles::shareShredder()->setStop(true);
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
    m_stopButton->hide();
}

void ShredderViewController::willCleanFinish()
{
    m_progressView->setSpeed(0.3f);
    m_progressView->setProgress(1.0f);
}

void ShredderViewController::cleanFinish()
{
    m_cleanFinishCalled = true;
    endIfReady();
}

void ShredderViewController::storeResult(quint64 run, const CleanResultPtr &result)
{
    if (run != m_run)
        return;
    // A null result becomes an empty one, because endIfReady reads null as the worker not being
    // back and would wait for ever.
    m_cleanResult = result ? result : CleanResult::create();
    // The work ends now, and every line with it; the page stays closed to
    // new work until it has shown the end (which the list's end may do at
    // once).
    m_ending = true;
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(m_cleanResult)}});
    // workEnded() may call cleanFinish before it returns, so m_cleanResult has to be set by now.
    // In that case the run has already ended when the endIfReady below is reached, and the cleared
    // m_cleanFinishCalled makes that call do nothing.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    endIfReady();
}

void ShredderViewController::endIfReady()
{
    // The cleaning screen can end (after Stop at once) while the worker still
    // finishes the item in hand: the size and the idle state wait for both.
    if (!m_cleanFinishCalled || !m_cleanResult)
        return;
    m_cleanFinishCalled = false;
    endRun();
}

void ShredderViewController::endRun()
{
    const qint64 destroyed = m_cleanResult->totleSize();
    const int width = pageWidth();
    // The opening slide in reverse: this page is put one current page width to the left and slides
    // in, while the cleaning page leaves to the right.
    m_noCleanView->show();
    m_noCleanView->move(-width, 0);
    QHash<QString, QString> notShredded;
    for (const QString &path : m_cleanResult->cannotRemovePaths())
        notShredded.insert(path, m_cleanResult->cannotRemoveReason(path));
    m_cleanVC->endClean(destroyed, notShredded);
    m_stopButton->hide();
    // The page is free here, not once it has slid.
    m_ending = false;
    // A run begun during the slide has a new number, so the steps that would hide its bar and
    // cleaning page are skipped.
    const quint64 run = m_run;
    QPointer<ShredderViewController> guard(this);
    PageAnimator::slide(m_cleanView, width);
    PageAnimator::slide(m_noCleanView, 0, [guard, run, destroyed] {
        if (!guard || guard->m_run != run)
            return;
        ShredderViewController &self = *guard;
        if (self.m_cleanReportVC)
            self.m_cleanReportVC->hide();
        self.m_cleanView->hide();
        self.m_bottomBar->hide();
        self.m_doneButton->show();
        if (ToolScreenDelegate *app = self.delegate()) {
            app->addCleanTotle(destroyed);
            app->stopRotateAnimi(self.index());
            app->setWindowZoomEnable();
        }
        self.m_selectFileVC->cleanAllData();
        self.m_selectFileVC->onRestart();
        self.updateFile(false);
        self.layoutPage();
    });
}

void ShredderViewController::onDone()
{
    if (busy())
        return;
    SoundPlayer::player().playClikSelectSound();
    m_backHomeButton->setVisible(comeHome());
    if (delegate())
        delegate()->resetCell(index());
    m_fileSlectView->show();
    m_listParentView->hide();
    m_doneButton->hide();
    m_files.clear();
    m_selectFileVC->reloadData();
    updateFile(false);
    layoutPage();
}

void ShredderViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->backHome();
    m_backHomeButton->hide();
}

// Layout

void ShredderViewController::layoutPage()
{
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    // Both pages are kept on their side, so a resize does not bring the parked one into view.
    FolderToolLayout::keepBeside(m_noCleanView, w, h);
    FolderToolLayout::keepBeside(m_cleanView, w, h);
    placeCleanView(w, h);
    m_fileSlectView->setGeometry(0, 0, w, h);
    FolderToolLayout::placePanel(m_selectFileVC, m_scanTextView, w);

    // The pane is at most 460 wide with at least 20 free on each side, and runs from 40 down to h
    // - 80. In a page of 1000 by 600 it sits at x 270 and ends at 520, and Continue has its lower
    // edge at 560.
    const int listWidth = qMin(paneWidth, qMax(0, w - 40));
    const int listHeight = qMax(0, h - 120);
    m_listParentView->setGeometry((w - listWidth) / 2, 40, listWidth, listHeight);
    if (m_cleanVC)
        m_cleanVC->setGeometry(0, 0, listWidth, listHeight);
    m_doneButton->move((w - m_doneButton->width()) / 2, h - 40 - m_doneButton->height());
}

void ShredderViewController::placeCleanView(int width, int height)
{
    const int top = m_shredderView->sizeHint().height();
    m_shredderView->setGeometry(0, 0, width, top);
    // The list does not exist before the first run, while the heading is laid out from the start.
    if (m_cleanReportVC)
        m_cleanReportVC->setGeometry(0, top, width, qMax(0, height - top));
}

void ShredderViewController::layoutBottomBar()
{
    const int w = m_bottomBar->width();
    const int h = m_bottomBar->height();
    // Stop's width counts even while it is hidden, so the bar does not jump when Stop appears.
    // With a Stop 80 wide in a strip of 1000, the group is 440, the bar starts at 280 and Stop at
    // 640.
    const int groupWidth = barWidth + 20 + m_stopButton->width();
    const int x = (w - groupWidth) / 2;
    m_progressParentView->setGeometry(x, (h - 6) / 2, barWidth, 6);
    m_progressView->setGeometry(0, 0, barWidth, 6);
    m_stopButton->move(x + barWidth + 20, (h - m_stopButton->height()) / 2);
}

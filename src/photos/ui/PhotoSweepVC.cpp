/*
 * Runs the photo cleaning screen as a passage through start page, results page and cleaning page,
 * with m_uiMode at 0, 1 and 2 for them. Scan results and check marks live in the shared
 * SweepImageScanner; this class starts its work, listens for its notices and redraws from it. A
 * scan ends through notices and a short delay, a clean through a background worker whose result is
 * brought back to the main thread. Both carry a running number, so that callbacks from an earlier
 * run are dropped. The summary opens once the log view and the worker have both finished, in
 * whichever order.
 */
#include "photos/ui/PhotoSweepVC.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepCleanProgressViewController.h"
#include "photos/ui/PhotoSweepPages.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ObjectButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "public/ui/StyleTable.h"
#include "shell/IgnoreListStore.h"
#include "shell/UserBehavior.h"
#include "toolscreen/FolderScanBand.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageSlider.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

const QString kSaveKey = PhotoSweepPages::saveKey();
// Each of the two confirmations, for removing and for ignoring, has its own stored flag, so
// silencing one leaves the other in place.
const QString kWarningKey = QStringLiteral("SweepWarningHidden");
const QString kIgnoreWarningKey = QStringLiteral("IgnoreWarningHidden");
constexpr int zoomScale = PhotoSweepPages::kZoomScale;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

// One engine is shared by this screen, the browser and the cleaning worker. Several slots
// therefore ask isCleaning before they change the results.
SweepImageScanner &engine()
{
    return *SweepImageScanner::shareInstance();
}

QString photosDes()
{
    return localized("  similar photos");
}

} // namespace

PhotoSweepVC::PhotoSweepVC(QObject *parent)
    : ToolBaseViewController(parent)
{
    setIndex(kIndex);
}

PhotoSweepVC::~PhotoSweepVC()
{
    // The observers added in loadView capture this object, so a notice arriving after its
    // destruction would call into freed memory.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Loading --------------------------------------------------------------

QWidget *PhotoSweepVC::loadView()
{
    // The slider must exist before the pages are built and laid out, because the layout asks it
    // whether a slide is running. The results page must precede the cleaning page, whose absence
    // holds back the layout during building.
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_slider = new PageSlider(this, [this] { layoutPage(); });
    m_page->setObjectName(QStringLiteral("PhotoSweepVC"));
    ToolScreenStyle::fillBackground(m_page, QColor(44, 44, 50));
    PhotoSweepPages::buildStartPage(*this);
    PhotoSweepPages::buildResultsPage(*this);
    PhotoSweepPages::buildCleanPage(*this);
    showPage(m_startPage);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The engine announces its scan to every observer, so both handlers check m_scanRunning before
    // they react.
    center.addObserver(this, SweepImageScanner::kScanFinish, [this](const Notification &) { scanFinish(); });
    center.addObserver(this, SweepImageScanner::kScanNotice, [this](const Notification &note) { pathScanFinish(note.object.toString()); });
    return m_page;
}

// ---- Layout ---------------------------------------------------------------

void PhotoSweepVC::showPage(QWidget *page)
{
    // Exactly the given page stays visible. The layout follows the switch because it treats
    // visible and hidden views differently.
    for (QWidget *each : {m_startPage, m_resultsPage, m_cleanPage})
        each->setVisible(each == page);
    layoutPage();
}

void PhotoSweepVC::slide(QWidget *view, int toX, std::function<void()> done)
{
    m_slider->slide(view, toX, std::move(done));
}

// Lets the band lay itself out first and then moves its bar, so it has to run again after each
// layout of the band.
void PhotoSweepVC::layoutStartBand()
{
    m_band->layoutParts();
    // The caption above the bar, the two centred together in the band, so
    // neither covers the other in any language's line height.
    QRect bar = m_band->progressView()->geometry();
    const int line = m_scanDetail->fontMetrics().height() + 2;
    // Centres caption, gap of 4 and bar as one block. With a strip 50 high, a line of 18 and a bar
    // of 6, the caption starts at 11 and the bar at 33, leaving 11 below.
    const int top = qMax(0, (m_band->progressParentView()->height() - line - 4 - bar.height()) / 2);
    m_scanDetail->setGeometry(bar.x(), top, bar.width(), line);
    bar.moveTop(top + line + 4);
    m_band->progressView()->setGeometry(bar);
}

// ---- Contract with the shell ----------------------------------------------------

void PhotoSweepVC::start()
{
    // The page has to be built before the members used below are of any use; addFiles relies on
    // the same call.
    view();
    animi();
    // A second start without an exit keeps the running timer, so the pulse does not double its
    // pace. The timer fires ten times a second until exit deletes it.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &PhotoSweepVC::animi);
        m_timer->start();
    }
    if (m_selectFileVC && m_startPage->isVisible())
        m_selectFileVC->startAnimi();
}

void PhotoSweepVC::exit()
{
    if (m_selectFileVC)
        m_selectFileVC->stopAnimi();
    delete m_timer;
    m_timer = nullptr;
}

void PhotoSweepVC::animi()
{
    if (!delegate() || !m_band)
        return;
    // The delegate advances the shared alpha first; reading it before that would show the value of
    // the previous tick.
    delegate()->updateanimiAlpha();
    m_band->setPulse(delegate()->animiAlpha());
}

bool PhotoSweepVC::hasScanData()
{
    // Being on the results or cleaning page counts as having data, and so does a panel that is not
    // built yet. On the start page the panel decides.
    return m_uiMode != 0 || !m_selectFileVC || m_selectFileVC->hasScan();
}

void PhotoSweepVC::addFiles(const QStringList &paths)
{
    view();
    // Dropped folders are ignored while work is running or another page is showing, since the list
    // belongs to the start page.
    if (isDoing() || !m_startPage->isVisible())
        return;
    m_selectFileVC->addFileFromDrag(paths);
}

// ---- Start page -------------------------------------------------------------

void PhotoSweepVC::updateFile(bool hasEntries)
{
    Q_UNUSED(hasEntries);
}

void PhotoSweepVC::onAddFile()
{
    m_selectFileVC->addFile();
}

void PhotoSweepVC::onRemoveFile()
{
    m_selectFileVC->onAllClean();
}

// Swaps the scan button for the progress strip. The strip is shown before layoutStartBand places
// the caption and the bar inside it.
void PhotoSweepVC::scanUI()
{
    m_newRestartButton->hide();
    if (delegate())
        delegate()->setWindowZoomDisable();
    m_band->progressParentView()->show();
    layoutStartBand();
    m_selectFileVC->startScan();
    m_band->scanButton()->hide();
    m_band->scanView()->hide();
    m_band->scanImageView()->hide();
}

void PhotoSweepVC::onScan()
{
    count("sweep_scan");
    // Tested before any state changes, so refusing needs nothing undone.
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    // With no folder chosen, the click opens the folder choice instead of starting an empty scan.
    if (m_files.isEmpty()) {
        m_selectFileVC->addFile();
        return;
    }
    setIsDoing(true, Work::Scan);
    if (delegate())
        delegate()->startRotateAnimi(index());
    scanUI();
    // The bar creeps towards 98 percent by time, not by photos counted; path notices change just
    // the label. scanFinish takes it the rest of the way.
    m_band->progressView()->setSpeed(0.0006f);
    m_band->progressView()->setProgress(0.98f);
    m_band->progressView()->startAnimi();
    if (delegate())
        delegate()->addScanningModule();
    // Number and flags are set before the engine starts, because a notice that came while
    // m_scanRunning was still false would be dropped and the screen would stay busy.
    ++m_scanNumber;
    m_scanRunning = true;
    m_scanStopped = false;
    const QStringList folders = CommonFunction::removePathForDuplicate(m_files);
    engine().startScan(folders, int(UserDefaults::standard().integerForKey(SweepCommonFunction::kSweepModeKey)));
}

void PhotoSweepVC::onStop()
{
    count("sweep_scan_stop");
    m_scanStopped = m_scanRunning;
    // This just asks the engine to stop. The busy state is cleared in scanEnd, which follows from
    // the engine's finish notice.
    engine().stopScan();
}

void PhotoSweepVC::pathScanFinish(const QString &path)
{
    // A path notice that arrives after the finish must not overwrite the label.
    if (!m_scanRunning)
        return;
    QLabel *label = m_selectFileVC->pathLabel();
    label->show();
    ToolScreenStyle::elide(label, path);
}

void PhotoSweepVC::scanFinish()
{
    // Only the scan this screen started ends here, and only once.
    if (!m_scanRunning)
        return;
    m_scanRunning = false;
    m_band->progressView()->setSpeed(0.1f);
    m_band->progressView()->setProgress(1.0f);
    const float progress = m_band->progressView()->currentProgress();
    // Gives the bar time to reach the end before the result appears. At a progress of 0.5 the wait
    // is 800 ms, at 0.98 it is 320 ms, and a full bar still waits 300 ms.
    m_lastScanEndDelay = qMax(0, int(qRound((1.0 - progress + 0.3) * 1000)));
    const quint64 scan = m_scanNumber;
    QTimer::singleShot(m_lastScanEndDelay, this, [this, scan] { scanEnd(scan); });
}

void PhotoSweepVC::scanEnd(quint64 scan)
{
    // The number was copied when the delay began; a mismatch means a newer scan now owns the
    // screen.
    if (scan != m_scanNumber)
        return;
    // Read once, so that the delegate, the notification and the panel all report the same size.
    const qint64 size = engine().size();
    if (delegate())
        delegate()->stopRotateAnimi(index(), size);
    setIsDoing(false);
    m_band->progressParentView()->hide();
    // Also for nothing found; a stopped scan says so on the page instead.
    if (!m_scanStopped)
        CommonFunction::sendNotification(ToolPageParts::sizeFormat("%@ similar photos can be cleaned", size), localized("PHOTO CLEANER"));
    m_selectFileVC->endScan(size, photosDes());
    m_selectFileVC->setResultNote(m_scanStopped ? localized("Scan Stopped") : QString());
    m_newRestartButton->show();
    if (delegate())
        delegate()->reduceScanningModule();
    layoutPage();
}

// ---- Results page -----------------------------------------------------------

void PhotoSweepVC::enterDetailViewForScan()
{
    onDetailAnimi(true, false);
}

void PhotoSweepVC::makeBrowser()
{
    // There is one browser at a time, and each visit gets a fresh one, so no view state is carried
    // over from earlier results.
    dropBrowser();
    m_detailVC = new SweepImageShowVC(m_detailParentView);
    m_detailVC->setDelegate(this);
    m_detailVC->setIzoom(zoom());
    m_detailVC->setScanner(&engine());
    connect(m_detailVC, &SweepImageShowVC::cleaningChanged, this, &PhotoSweepVC::browserCleaningChanged);
    m_detailVC->setGeometry(m_detailParentView->rect());
    m_detailVC->show();
}

void PhotoSweepVC::dropBrowser()
{
    if (!m_detailVC)
        return;
    // Hiding it and cutting the delegate take effect at once, while deleteLater waits for the
    // event loop. The browser can thus be dropped from within one of its own calls, and does not
    // call back in between.
    m_detailVC->hide();
    m_detailVC->setDelegate(nullptr);
    m_detailVC->deleteLater();
    m_detailVC = nullptr;
}

void PhotoSweepVC::onDetailAnimi(bool animi, bool start)
{
    Q_UNUSED(start);
    // The results may not be opened while a scan or clean is still running.
    if (isDoing())
        return;
    count("sweep_detail");
    m_newRestartButton->hide();
    m_uiMode = 1;
    m_detailTopView->show();
    m_detailBottomView->show();
    m_removeButtonOnDetail->show();
    makeBrowser();
    // The path and photo of an earlier visit are cleared before the layout below, which would
    // otherwise put them back into the header.
    m_selectText.clear();
    m_ignoreButton->hide();
    m_ignoreButton->setObj(QVariant());
    allHasCheck(engine().selectCount() > 0);

    // Shared by both ways in: run after the slide or immediately. The start page stays up until
    // then because it may still be seen beside the moving page.
    const auto arrived = [this] {
        m_startPage->hide();
        if (delegate())
            delegate()->setWindowZoomEnable();
        m_selectFileVC->endScan(engine().size(), photosDes());
    };
    const int w = m_page->width();
    m_resultsPage->setGeometry(animi ? w : 0, 0, w, m_page->height());
    m_resultsPage->show();
    m_resultsPage->raise();
    m_cleanPage->hide();
    layoutPage();
    if (animi)
        slide(m_resultsPage, 0, arrived);
    else
        arrived();
}

void PhotoSweepVC::browserCleaningChanged(bool cleaning)
{
    // The browser's clean works on these very results: nothing may drop or change them meanwhile.
    for (QWidget *control : {static_cast<QWidget *>(m_backButton), static_cast<QWidget *>(m_restartButton),
             static_cast<QWidget *>(m_ignoreButton), static_cast<QWidget *>(m_autoSelectButton)})
        control->setEnabled(!cleaning);
    // The remove button is handled here and not in the loop, since it also depends on whether
    // anything is checked.
    allHasCheck(engine().selectCount() > 0);
}

void PhotoSweepVC::onBack()
{
    if (engine().isCleaning())
        return;
    m_newRestartButton->show();
    m_uiMode = 0;
    m_startPage->show();
    m_detailTopView->hide();
    // The browser is dropped after the slide, so its pictures stay on the page while it leaves.
    slide(m_resultsPage, m_page->width(), [this] {
        m_resultsPage->hide();
        dropBrowser();
    });
}

// Discards the results view and brings the start page back with its scan button, which scanUI had
// hidden.
void PhotoSweepVC::onRestart()
{
    if (engine().isCleaning())
        return;
    m_uiMode = 0;
    if (delegate())
        delegate()->resetCell(index());
    dropBrowser();
    m_selectFileVC->onRestart();
    m_band->scanButton()->show();
    m_band->scanView()->show();
    m_band->scanImageView()->show();
    showPage(m_startPage);
}

void PhotoSweepVC::onNewRestart()
{
    // Read before anything is hidden, because the calls below change what is visible.
    const bool logShowing = m_cleanPage->isVisible() && m_cleanParentView->isVisible();
    dropBrowser();
    m_cleanProgressParentView->hide();
    m_newRestartButton->hide();
    m_selectFileVC->onRestart();
    m_band->scanButton()->show();
    m_band->scanView()->show();
    m_band->scanImageView()->show();
    m_showLogButton->hide();
    if (delegate())
        delegate()->resetCell(index());
    // Leaving from the open log also sends the body views back to the summary position. Before a
    // summary exists there may be no finished clean to show, so the step is skipped.
    if (logShowing && m_summaryOpen)
        onDone3(true);
    showPage(m_startPage);
}

double PhotoSweepVC::zoom() const
{
    // The slider is the one place where the zoom is kept: 350 reads as 0.35. Before it exists the
    // starting zoom stands in.
    return m_zoomSlider ? double(m_zoomSlider->value()) / zoomScale : kZoomStart;
}

void PhotoSweepVC::setZoomValue(double value)
{
    {
        // Without the block, valueChanged would come back through onZoom and apply the zoom a
        // second time.
        const QSignalBlocker block(m_zoomSlider);
        // Rounded rather than cut off, because a sum such as 0.35 + 0.02 can fall just below a
        // whole thousandth and lose a unit.
        m_zoomSlider->setValue(int(qRound(value * zoomScale)));
    }
    // Passes on the value read back from the slider, which has already been held to its range and
    // step.
    if (m_detailVC)
        m_detailVC->setZoom(zoom());
}

void PhotoSweepVC::onZoomOut()
{
    setZoomValue(qMin(zoom() + 0.02, kZoomMax));
}

void PhotoSweepVC::onZoomIn()
{
    setZoomValue(qMax(zoom() - 0.02, kZoomMin));
}

void PhotoSweepVC::onZoom()
{
    // After a drag the slider already holds the value; sending it round once more is what hands it
    // to the browser.
    setZoomValue(zoom());
}

void PhotoSweepVC::onAutoSelect()
{
    if (engine().isCleaning())
        return;
    engine().setSmartSelelct();
    // The check marks change in the engine, so the browser has to reload to show them.
    if (m_detailVC)
        m_detailVC->reloadData();
    allHasCheck(engine().selectCount() > 0);
}

void PhotoSweepVC::setSelectSizeString()
{
    if (!m_detailTopDes)
        return;
    const qint64 checked = engine().selectSize();
    // With nothing checked the line gives the size of all photos found, otherwise the size of the
    // checked ones. The sentence below is chosen by the same test, so number and wording agree.
    const QString size = CommonFunction::getSizeString(checked < 1 ? engine().size() : checked);
    QString rest = localized(checked < 1 ? "%@   similar photos were found" : "%@   unneeded files can be removed safe");
    // The text is split around the placeholder so that the size can have its own brighter colour.
    // If a translation has no placeholder, at is -1 and the size is put in front of the whole
    // sentence.
    const qsizetype at = rest.indexOf(QLatin1String("%@"));
    AttributedText::Attributes plain;
    plain.font = AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 12, 300};
    plain.color = AttributedText::Color{0.79, 0.79, 0.79, 1};
    AttributedText::Attributes sizeStyle = plain;
    sizeStyle.color = AttributedText::Color{0.937, 0.937, 0.937, 1};
    AttributedText text;
    text.append(rest.left(qMax<qsizetype>(0, at)), plain);
    text.append(size, sizeStyle);
    text.append(at < 0 ? rest : rest.mid(at + 2), plain);
    ToolScreenStyle::setAttributedText(m_detailTopDes, text);
    // Removes the full path that setSelectString may have left there.
    m_detailTopDes->setToolTip(QString());
}

void PhotoSweepVC::setSelectString(const QString &text, const CustomerImagePtr &image)
{
    // The layout passes m_selectText itself as the text, so clearing the member below also empties
    // the parameter; the branch returns without reading it again.
    m_selectText = text;
    // A path without its photo could not be ignored, so either one missing brings back the size
    // line and hides the button.
    if (text.isEmpty() || !image) {
        m_selectText.clear();
        setSelectSizeString();
        m_ignoreButton->hide();
        m_ignoreButton->setObj(QVariant());
        return;
    }
    QFont font = face("Helvetica Neue Light", 12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    m_detailTopDes->setTextFormat(Qt::PlainText);
    m_detailTopDes->setFont(font);
    QPalette palette = m_detailTopDes->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    m_detailTopDes->setPalette(palette);
    const QFontMetrics metrics(font);
    const int field = m_detailTopDes->width();
    // Shortened at the left, which keeps the file name at the end of the path readable. The
    // tooltip gives the full path when something was cut.
    const QString shown = metrics.elidedText(text, Qt::ElideLeft, field);
    m_detailTopDes->setText(shown);
    m_detailTopDes->setToolTip(shown == text ? QString() : text);
    const int textWidth = qMin(metrics.horizontalAdvance(shown), field);
    // Sits 10 behind the visible text: a label at x 100 with 200 of text puts the button at 310. A
    // button of 22 beside a label of 20 starts 1 higher.
    m_ignoreButton->move(
        m_detailTopDes->x() + textWidth + 10, m_detailTopDes->y() + (m_detailTopDes->height() - m_ignoreButton->height()) / 2);
    m_ignoreButton->setObj(QVariant::fromValue(image));
    m_ignoreButton->show();
}

void PhotoSweepVC::allHasCheck(bool hasCheck)
{
    setSelectSizeString();
    // Checked photos alone are not enough; during a clean the button stays off so that a second
    // one cannot be started over it.
    const bool on = hasCheck && !engine().isCleaning();
    m_removeButtonOnDetail->setEnabled(on);
    OpacityEffect::setOpacity(m_removeButtonOnDetail, on ? 1.0 : 0.5);
}

void PhotoSweepVC::onIgnore()
{
    handleIgnore(m_ignoreButton->obj().value<CustomerImagePtr>());
}

void PhotoSweepVC::handleIgnore(const CustomerImagePtr &photo)
{
    if (!photo || engine().isCleaning())
        return;
    if (UserDefaults::standard().boolForKey(kIgnoreWarningKey)) {
        addIgnore(photo);
        return;
    }
    // Held in a member while the sheet is open, because the callback captures just the guarded
    // pointer to this screen.
    m_ignoreImage = photo;
    AlertRequest request;
    request.messageText = localized("A project is added to the ignore list");
    request.informativeText = localized(
        "The results of scan will not show this project. If to manage ignored projects, please navigate to the Preferences panel.");
    // YES comes first, so index 0 in the callback is consent; changing this order would turn the
    // answer round.
    request.buttons = {localized("YES"), localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    QPointer<PhotoSweepVC> guard(this);
    AlertPanel::runSheet(m_page->window(), request, [guard](const AlertResult &result) {
        if (!guard)
            return;
        // The suppression box is stored with either answer, so ticking it and pressing NO also
        // skips the question from then on.
        if (result.suppressed) {
            UserDefaults::standard().setBool(kIgnoreWarningKey, true);
            UserDefaults::standard().synchronize();
        }
        const CustomerImagePtr photo = guard->m_ignoreImage;
        guard->m_ignoreImage.reset();
        if (result.buttonIndex == 0)
            guard->addIgnore(photo);
    });
}

void PhotoSweepVC::addIgnore(const CustomerImagePtr &photo)
{
    // Asked again because a clean may have begun while the sheet was open.
    if (!photo || engine().isCleaning())
        return;
    // Posts "SweeperIgnoreListUpdate" only for a path it did not hold.
    IgnoreListStore().addFromResultPane(SweepCommonFunction::kIgnoreListKey, photo->path());
    engine().ignoreImage(photo);
    // If the header still names this photo, it returns to the size line, so the button cannot
    // offer a photo already ignored.
    if (m_ignoreButton->obj().value<CustomerImagePtr>() == photo)
        setSelectString(QString(), nullptr);
    if (m_detailVC)
        m_detailVC->reloadData();
    allHasCheck(engine().selectCount() > 0);
    // The start panel shows the total as well and needs the new size, though it is not visible
    // now.
    m_selectFileVC->endScan(engine().size(), photosDes());
}

// ---- Removal ------------------------------------------------------------------

void PhotoSweepVC::applyRemoveMode(bool immediately)
{
    // The two actions are checkable separately, so they are kept opposite to each other here.
    m_trashAction->setChecked(!immediately);
    m_immediateAction->setChecked(immediately);
    m_trashButtonImage->setImage(
        NamedImage::pixmap(immediately ? QStringLiteral("remove－type2－icon") : QStringLiteral("remove－type－icon")));
    const QString text = immediately ? localized("Remove Immediately") : localized("Move to Trash");
    m_removeTypeText->setText(text);
    m_removeTypeText->setFont(face("Helvetica Neue", 12));
    QPalette palette = m_removeTypeText->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::titleColor());
    m_removeTypeText->setPalette(palette);
    // The label starts at 30 and is 36 narrower than the button, so 60 extra leaves the text 24 to
    // spare. A text of 90 asks for 150; one of 50 asks for 110 and gets the minimum of 120.
    const int needed = m_removeTypeText->fontMetrics().horizontalAdvance(text) + 60;
    // The pill grows with the button: the icon stays inside its round end.
    ToolScreenStyle::setSecondaryWidth(m_removeSettingButton, qMax(120, needed));
    // The width may have changed, and the button is placed from its right edge, so it has to be
    // positioned again.
    if (m_page)
        layoutPage();
}

void PhotoSweepVC::onRemoveTrash()
{
    // Stored at once, because the confirmation reads the choice from the defaults and not from the
    // menu.
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, false);
    UserDefaults::standard().synchronize();
    applyRemoveMode(false);
}

void PhotoSweepVC::onRemoveImmeddiate()
{
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, true);
    UserDefaults::standard().synchronize();
    applyRemoveMode(true);
}

void PhotoSweepVC::onCleanOnDetail()
{
    if (isDoing() || engine().isCleaning())
        return;
    count("sweep_clean");
    // Once the warning is silenced, the click goes straight to the removal.
    if (UserDefaults::standard().boolForKey(kWarningKey)) {
        reallyClean();
        return;
    }
    const qint64 n = engine().selectCount();
    const AlertRequest request
        = ToolPageParts::removeConfirmation(n, UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey));
    QPointer<PhotoSweepVC> guard(this);
    AlertPanel::runSheet(m_page->window(), request, [guard](const AlertResult &result) {
        if (!guard)
            return;
        // The box counts whichever button was pressed.
        if (result.suppressed) {
            UserDefaults::standard().setBool(kWarningKey, true);
            UserDefaults::standard().synchronize();
        }
        // The guard covers the case that the screen is gone by the time the sheet is answered; any
        // button other than the first leaves the photos alone.
        if (result.buttonIndex == 0)
            guard->reallyClean();
    });
}

void PhotoSweepVC::reallyClean()
{
    onClean(false);
    // Set after onClean, which resets the flag, and just when it really began: it returns early if
    // the memory alert is shown. handleDone uses the flag to choose between sliding and switching
    // pages.
    if (m_uiMode == 2 && isDoing())
        m_cleanOnDetail = true;
}

// Prepares the cleaning page and both body views before any photo is removed, then starts the
// worker. With withSender true the log is shown at once; otherwise the worker waits for the slide
// to end.
void PhotoSweepVC::onClean(bool withSender)
{
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    m_uiMode = 2;
    m_detailTopView->hide();
    if (delegate())
        delegate()->setWindowZoomDisable();
    setIsDoing(true);
    UserDefaults::standard().setValue(QStringLiteral("oldLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate())
        delegate()->startRotateAnimi(index());
    // The flags of the previous clean are cleared before anything can report back, or an old
    // finish could open the summary early. The new number makes late results of an earlier clean
    // count as stale.
    m_cleanOnDetail = false;
    m_listEnded = false;
    m_resultCame = false;
    m_summaryOpen = false;
    m_cleanResult.reset();
    const quint64 clean = ++m_cleanNumber;

    showPage(m_cleanPage);
    m_cleanProgressParentView->show();
    m_cleanStopButton->show();
    for (ImageButton *button : {m_showLogButton, m_hideLogButton, m_cleanRestartButton})
        button->hide();
    // The photo panel is made once and reused, so its signal is connected a single time. The log
    // is replaced for every clean.
    if (!m_cleanProgressVC) {
        m_cleanProgressVC = new PhotoSweepCleanProgressViewController(m_noCleanView);
        connect(m_cleanProgressVC, &PhotoSweepCleanProgressViewController::backFromReomve, this, &PhotoSweepVC::backFromReomve);
        m_cleanProgressVC->show();
    }
    m_cleanProgressVC->startClean();
    m_cleanProgressView->setSpeed(0.006f);
    m_cleanProgressView->setProgress(0.97f);
    m_cleanProgressView->startAnimi();

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    // The engine has to create its data for this clean before the log is given it.
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().sweepCleanData());
    m_cleanReportVC->setDelegate(this);
    m_cleanParentView->show();
    m_cleanReportVC->show();
    // Gives the new log the size of its parent before it starts running.
    layoutPage();
    m_cleanReportVC->start();

    const int w = m_page->width();
    if (withSender) {
        m_noCleanView->hide();
        m_cleanParentView->move(0, m_cleanParentView->y());
        startCleanWorker(clean);
        return;
    }
    // The photo list is shown in place first, with the log waiting one page width to the right;
    // both then move left together.
    m_noCleanView->show();
    m_noCleanView->move(0, m_noCleanView->y());
    m_cleanParentView->move(w, m_cleanParentView->y());
    slide(m_noCleanView, -w);
    // The worker starts from this slide's end, so removal does not begin until the log is in
    // place.
    slide(m_cleanParentView, 0, [this, clean] {
        m_noCleanView->hide();
        startCleanWorker(clean);
    });
}

void PhotoSweepVC::startCleanWorker(quint64 clean)
{
    // The slide may end after a newer clean has begun; that clean starts its own worker.
    if (clean != m_cleanNumber)
        return;
    ++m_cleanWorkersStarted;
    // Taken before cleanData runs, while the selection is still whole.
    m_cleanSize = engine().selectSize();
    QPointer<PhotoSweepVC> guard(this);
    // cleanData runs off the main thread so the page stays responsive. The guard is tested back on
    // the main thread, where the screen lives and is destroyed.
    Dispatch::async([guard, clean] {
        const CleanResultPtr result = engine().cleanData();
        Dispatch::mainAsync([guard, clean, result] {
            if (guard)
                guard->removalEnded(clean, result);
        });
    });
}

void PhotoSweepVC::removalEnded(quint64 clean, const CleanResultPtr &result)
{
    if (clean != m_cleanNumber)
        return;
    // A null result becomes an empty one, so the summary has an object to read.
    m_cleanResult = result ? result : CleanResult::create();
    // Set before workEnded, which may lead to cleanFinish right away. Whichever call then finds
    // both halves done opens the summary, and the other returns at m_summaryOpen.
    m_resultCame = true;
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(m_cleanResult)}});
    // Every line is finished: the list ends now, and the work with it.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    closeCleanWhenReady();
}

void PhotoSweepVC::willCleanFinish()
{
    // Hurries the bar from its waiting point near 97 percent to the full length before the list
    // closes.
    m_cleanProgressView->setSpeed(0.3f);
    m_cleanProgressView->setProgress(1.0f);
}

void PhotoSweepVC::cleanFinish()
{
    // The log's half of the finish; removalEnded supplies the other.
    m_listEnded = true;
    closeCleanWhenReady();
}

// The report waits for both the cleaning screen and the worker: after a Stop
// the screen may end while the worker still removes.
void PhotoSweepVC::closeCleanWhenReady()
{
    // The last condition lets the summary open just once per clean, although both halves call
    // this.
    if (!m_listEnded || !m_resultCame || m_summaryOpen)
        return;
    onDone2();
}

void PhotoSweepVC::onDone2()
{
    onDone3(false);
}

// Slides the summary in from the left and the log out to the right. It serves the end of a clean,
// Hide Log and a restart from the log; the restart variant leaves the log and restart buttons out.
void PhotoSweepVC::onDone3(bool restart)
{
    // Remembered before the flag is set, so that closing the log later does not repeat the work
    // that ends a clean.
    const bool first = !m_summaryOpen;
    m_summaryOpen = true;
    m_hideLogButton->hide();
    m_cleanStopButton->hide();
    if (restart)
        m_newRestartButton->hide();
    else
        m_showLogButton->show();
    m_cleanRestartButton->setVisible(!restart);
    const int w = m_page->width();
    m_noCleanView->show();
    // Parked before the layout, which leaves a visible view at its x when that is not 0.
    m_noCleanView->move(-w, m_noCleanView->y());
    // What left the disk, not what was checked.
    m_cleanProgressVC->endClean(m_cleanResult, m_cleanReportVC && m_cleanReportVC->stop());
    layoutPage();
    slide(m_noCleanView, 0);
    slide(m_cleanParentView, w, [this, first] {
        m_cleanParentView->hide();
        m_cleanProgressParentView->hide();
        // Past this point is done once per clean: the animation stops, the browser with its
        // outdated photos goes, and the start panel gets the remaining size.
        if (!first)
            return;
        if (delegate())
            delegate()->stopRotateAnimi(index());
        dropBrowser();
        if (delegate())
            delegate()->setWindowZoomEnable();
        m_selectFileVC->endScan(engine().size(), photosDes());
    });
}

void PhotoSweepVC::onCleanStop()
{
    count("sweep_clean_stop");
    // Both sides are told: the engine to end the removal, the log to end its list. The summary
    // still waits for the worker, and its title takes the stop from the log.
    engine().stopClean();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void PhotoSweepVC::onShowLog()
{
    if (!m_cleanReportVC)
        return;
    const int w = m_page->width();
    m_cleanParentView->show();
    m_cleanReportVC->show();
    m_showLogButton->hide();
    // Parked one page width to the right before the layout and the slide, the mirror image of
    // onDone3.
    m_cleanParentView->move(w, m_cleanParentView->y());
    layoutPage();
    slide(m_noCleanView, -w);
    slide(m_cleanParentView, 0, [this] {
        m_noCleanView->hide();
        // Shown after the slide has arrived, so the log cannot be closed while it is still moving
        // in.
        m_hideLogButton->show();
        m_cleanRestartButton->show();
    });
}

bool PhotoSweepVC::summaryShown() const
{
    // An x of 0 together with a hidden log means the slide is over; during the slide the log is
    // still visible.
    return m_summaryOpen && m_cleanPage && m_cleanPage->isVisible() && m_noCleanView->isVisible() && m_noCleanView->x() == 0
        && !m_cleanParentView->isVisible() && !isDoing();
}

void PhotoSweepVC::backFromReomve()
{
    onDone();
}

void PhotoSweepVC::onDone()
{
    handleDone(true);
}

// Returns from the summary to the results with a new browser, since the old one was dropped when
// the clean ended. The cleaning page is hidden after the slide, or by showPage when there is none.
void PhotoSweepVC::handleDone(bool animate)
{
    m_uiMode = 1;
    m_cleanProgressParentView->hide();
    m_detailTopView->show();
    m_detailBottomView->show();
    m_removeButtonOnDetail->show();
    makeBrowser();
    m_selectText.clear();
    m_ignoreButton->hide();
    // Nothing is checked after a removal; the buttons wait for a new check.
    allHasCheck(false);
    m_showLogButton->hide();
    const int w = m_page->width();
    m_resultsPage->setGeometry(animate && m_cleanOnDetail ? w : 0, 0, w, m_page->height());
    m_resultsPage->show();
    m_resultsPage->raise();
    layoutPage();
    if (animate && m_cleanOnDetail) {
        // showPage is not used on this path because it would hide the cleaning page while the
        // results are still moving over it.
        m_newRestartButton->hide();
        slide(m_resultsPage, 0, [this] { m_cleanPage->hide(); });
    } else {
        showPage(m_resultsPage);
    }
}

CleanReportVC *PhotoSweepVC::cleanReportVC() const
{
    return m_cleanReportVC;
}

ImageButton *PhotoSweepVC::scanButton() const
{
    // This and the other band accessors give null until the start page has been built.
    return m_band ? m_band->scanButton() : nullptr;
}

ProgereeParentView *PhotoSweepVC::scanProgressView() const
{
    return m_band ? m_band->progressView() : nullptr;
}

QWidget *PhotoSweepVC::scanProgressParentView() const
{
    return m_band ? m_band->progressParentView() : nullptr;
}

ImageButton *PhotoSweepVC::stopButton() const
{
    return m_band ? m_band->stopButton() : nullptr;
}

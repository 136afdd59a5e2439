/*
 * Removes the checked photos of the browser's groups and shows what came of it. onClean turns the
 * check marks into a fixed list, and the removal fills a CleanOutcome either at once or through
 * the executor. finishClean then passes the removed photos to the engine through endOnEngine,
 * unlocks the lists, runs the search again and opens the report sheet. With a scanner,
 * beginBrowserClean has to succeed first, and endBrowserClean is called at the end even when
 * nothing was removed. The browser's widgets are touched on the main thread only, as the worker
 * sees just copies.
 */
#include "photos/ui/SweepBrowserClean.h"

#include "photos/ui/SweepRowList.h"
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/PhotoGroupCounts.h"
#include "photos/ui/SweepBrowserStyle.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ReasonText.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"

namespace {
// One executor shared by every browser, made on first use. The default hands the block to
// Dispatch::async.
SweepImageShowVC::Executor &cleanExecutor()
{
    static SweepImageShowVC::Executor executor = [](std::function<void()> block) { Dispatch::async(std::move(block)); };
    return executor;
}
} // namespace

// An empty executor brings the default back, so a caller that put in its own can undo it by
// passing nullptr.
void SweepBrowserClean::setCleanExecutor(SweepImageShowVC::Executor executor)
{
    cleanExecutor() = executor ? std::move(executor) : [](std::function<void()> block) { Dispatch::async(std::move(block)); };
}

void SweepBrowserClean::onClean(SweepImageShowVC &b)
{
    // These tests come before beginBrowserClean, so that a click with nothing checked never marks
    // the engine busy.
    if (b.m_cleaning || b.selectImagesCount() == 0)
        return;
    // The engine's busy state is the screen's too: one clean at a time.
    if (b.m_scanner && !b.m_scanner->beginBrowserClean())
        return;
    // The plan is made here; the worker only removes files. A fully checked
    // group keeps its first photo.
    CustomerImageList planned;
    // Only photos both checked and shown are planned, so a checked photo hidden from view stays on
    // disk.
    for (const ImageArrayPtr &group : std::as_const(b.m_showGroup)) {
        const CustomerImageList photos = group->images();
        CustomerImageList checked;
        for (const CustomerImagePtr &photo : photos) {
            if (photo->isCheck() && photo->isShow())
                checked.append(photo);
        }
        // With 3 of 3 photos checked, the first loses its check mark and 2 are planned; with 3 of
        // 4, all 3 are planned. A hidden photo counts in the group's size, so such a group has a
        // survivor already.
        if (!photos.isEmpty() && checked.size() == photos.size()) {
            photos.first()->setIsCheck(false);
            checked.removeFirst();
        }
        planned += checked;
    }
    // Runs after the loop, because a group's kept first photo has been unchecked by then and may
    // stay in the info window. A photo that is still checked is let go before its file is removed.
    if (b.m_infoWC && b.m_infoWC->image() && b.m_infoWC->image()->isCheck())
        b.m_infoWC->updateImage(nullptr);
    // Read once, so the whole run treats its photos the same way even if the setting changes
    // meanwhile.
    const bool immediate = UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey);
    // Captures the plan and the setting by value and nothing of the browser, which lets the same
    // block run here or on a worker.
    const auto work = [planned, immediate] {
        SweepImageShowVC::CleanOutcome outcome;
        for (const CustomerImagePtr &photo : planned) {
            const QString path = photo->path();
            // The size the scan recorded, so the total needs no look at a file that is about to
            // go.
            const qint64 bytes = photo->scanned().size();
            // The remover's answer: a photo changed since the scan stays.
            QString why;
            if (!photo->remove(!immediate, &why)) {
                ConsoleLog::log(QStringLiteral("sweep clean error =%1: %2").arg(path, why));
                outcome.stayed.append({photo->name(), why});
                continue;
            }
            // The remover can succeed and still give a reason. Such a photo counts as removed and
            // is also listed in the report.
            if (!why.isEmpty())
                outcome.notKept.append({photo->name(), why});
            outcome.removed.append(photo);
            outcome.size += bytes;
        }
        return outcome;
    };
    // A small plan runs right here, with m_cleaning still false, so finishClean emits no
    // cleaningChanged for it.
    if (planned.size() < SweepImageShowVC::kBackgroundCleanCount) {
        b.finishClean(work());
        return;
    }
    // Flag, lock and signal are set before the block is handed over, so a second click meets
    // m_cleaning and returns.
    b.m_cleaning = true;
    b.setInputEnabled(false);
    emit b.cleaningChanged(true);
    // The browser may be destroyed while the worker runs. The pointer is tested only in the block
    // sent back to the main thread, where widgets are destroyed too.
    QPointer<SweepImageShowVC> self(&b);
    SweepImageScanner *scanner = b.m_scanner;
    cleanExecutor()([work, self, scanner] {
        const SweepImageShowVC::CleanOutcome outcome = work();
        Dispatch::mainAsync([self, scanner, outcome] {
            if (self)
                self->finishClean(outcome);
            else if (scanner)
                // The browser went meanwhile: the engine still drops the photos that are gone.
                endOnEngine(scanner, outcome.removed);
        });
    });
}

void SweepBrowserClean::finishClean(SweepImageShowVC &b, const SweepImageShowVC::CleanOutcome &outcome)
{
    // Catches an info window that was set to one of the removed photos while the worker ran.
    for (const CustomerImagePtr &photo : outcome.removed) {
        if (b.m_infoWC && b.m_infoWC->image() == photo)
            b.m_infoWC->updateImage(nullptr);
    }
    if (b.m_scanner) {
        endOnEngine(b.m_scanner, outcome.removed);
    } else {
        // Without an engine, each photo is taken out of its own group here; groups left with one
        // photo are not looked for on this path.
        for (const CustomerImagePtr &photo : outcome.removed) {
            if (const ImageArrayPtr group = photo->array())
                group->removeImage(photo);
        }
    }
    // Kept before the flag is cleared, so that cleaningChanged(false) is sent only after a
    // matching cleaningChanged(true).
    const bool wasBackground = b.m_cleaning;
    b.m_cleaning = false;
    b.setInputEnabled(true);
    if (wasBackground)
        emit b.cleaningChanged(false);
    b.searchImages();
    b.showCleanReport(outcome);
}

void SweepBrowserClean::endOnEngine(SweepImageScanner *scanner, const CustomerImageList &removed)
{
    // Groups are gathered before endBrowserClean drops the photos, while each photo can still name
    // its group. Two photos from one group add it once.
    ImageArrayList touched;
    for (const CustomerImagePtr &photo : removed) {
        const ImageArrayPtr group = photo->array();
        if (group && !touched.contains(group))
            touched.append(group);
    }
    scanner->endBrowserClean(removed);
    // A photo left alone is no longer similar to anything: its group leaves
    // the results (the photo itself stays on disk and off the ignore list).
    for (const ImageArrayPtr &group : std::as_const(touched)) {
        // Read after the drop, so it holds what remains: a group of 3 that lost 2 has one left and
        // goes, a group of 4 that lost 2 stays.
        const CustomerImageList left = group->images();
        if (left.size() == 1)
            scanner->ignoreImage(left.first());
    }
}

void SweepBrowserClean::setInputEnabled(SweepImageShowVC &b, bool enabled)
{
    b.m_groupList->setEnabled(enabled);
    b.m_grid->setEnabled(enabled);
    b.m_photoTable->setEnabled(enabled);
    b.m_functionBar->setEnabled(enabled);
    b.m_cleanButton->setEnabled(enabled);
}

void SweepBrowserClean::showCleanReport(SweepImageShowVC &b, const SweepImageShowVC::CleanOutcome &outcome)
{
    const qint64 count = outcome.removed.size();
    const qint64 size = outcome.size;
    QString counted
        = count == 1 ? SweepBrowserStyle::localized("%@ photo was removed") : SweepBrowserStyle::localized("%@ photos were removed");
    b.m_reportCount->setText(counted.replace(QLatin1String("%@"), QString::number(count)));
    // What stayed is named with why; a long list shows its first lines.
    constexpr int kShownStayed = 5;
    QStringList stayed;
    for (const auto &[name, why] : outcome.stayed)
        stayed << QStringLiteral("%1: %2").arg(name, SweepBrowserStyle::localized(why.toUtf8().constData()));
    // Joined before the list is cut, so the tool tip names every photo that stayed: with 7 of
    // them, the sheet shows 5 lines and an ellipsis, the tip all 7.
    const QString all = stayed.join(QLatin1Char('\n'));
    if (stayed.size() > kShownStayed) {
        stayed = stayed.mid(0, kShownStayed);
        stayed << QStringLiteral("…");
    }
    QString report
        = stayed.isEmpty() ? QString() : SweepBrowserStyle::localized("Not removed") + QLatin1Char('\n') + stayed.join(QLatin1Char('\n'));
    QString tip = all;
    // A photo moved to a disk that did not keep all it carried says so too.
    QStringList notKept;
    for (const auto &[name, what] : outcome.notKept)
        notKept << QStringLiteral("%1: %2").arg(name, ReasonText::localized(what));
    if (!notKept.isEmpty()) {
        const QString heading = SweepBrowserStyle::localized("Moved to Trash");
        // The tip takes the full list here, before the lines below shorten it for the sheet.
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + heading + QLatin1Char('\n') + notKept.join(QLatin1Char('\n'));
        if (notKept.size() > kShownStayed) {
            notKept = notKept.mid(0, kShownStayed);
            notKept << QStringLiteral("…");
        }
        report += (report.isEmpty() ? QString() : QStringLiteral("\n")) + heading + QLatin1Char('\n') + notKept.join(QLatin1Char('\n'));
    }
    b.m_reportStayed->setText(report);
    b.m_reportStayed->setToolTip(tip);
    b.m_reportStayed->setVisible(!report.isEmpty());
    b.m_reportCount->setStyleSheet(
        QStringLiteral("color: %1; font-family: 'Helvetica Neue'; font-weight: 300; font-size: 16px;").arg(SweepBrowserStyle::grey(100)));
    const QString sizeText = SweepCommonFunction::sizeToString(size);
    // The last four characters become the small unit, the rest the large figure: 9 characters
    // split into 5 and 4. A text of 3 goes wholly to the unit; without the lower bound, left()
    // would get a negative length and return the whole text, showing it twice.
    const QString big = sizeText.left(std::max<qsizetype>(0, sizeText.size() - 4));
    const QString unit = sizeText.right(std::min<qsizetype>(4, sizeText.size()));
    // A large figure on the white sheet: 3:1 and more.
    b.m_reportSize->setText(QStringLiteral("<span style=\"font-family:'Helvetica Neue'; color:rgb(190,110,0);\">"
                                           "<span style=\"font-size:54px; font-weight:100;\">%1</span>"
                                           "<span style=\"font-size:26px; font-weight:200;\">%2</span></span>")
                                .arg(big.toHtmlEscaped(), unit.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));
    // Placed after the texts are set, because the sheet's size hint depends on them.
    b.placeSheet();
    b.m_sheetCover->show();
    b.m_sheetCover->raise();
}

void SweepBrowserClean::placeSheet(SweepImageShowVC &b)
{
    b.m_sheetCover->setGeometry(b.rect());
    // Grows with a long report but never falls below 360 by 200. In a browser 1000 wide, a sheet
    // of 360 starts at x = 320.
    const QSize size = b.m_sheet->sizeHint().expandedTo(QSize(360, 200));
    b.m_sheet->setGeometry((b.width() - size.width()) / 2, 0, size.width(), size.height());
}

/*
 * Carries out the photo menu's commands on the browser's own state, taking the photo from
 * actedPhoto() when a command starts. Move and Copy share toChosenFolder(), which asks for a
 * folder, runs the act it was given and shows a sheet if that fails. A successful move and a
 * rename from the information window both end in showNewPath(), which refreshes what displays the
 * path. Removal changes the group itself, so it goes through the scanner and searchImages()
 * instead.
 */
#include "photos/ui/SweepPhotoActions.h"

#include "photos/ui/SweepRowList.h"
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
#include "public/StringAddition.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"

void SweepPhotoActions::onFinder(SweepImageShowVC &b)
{
    if (const CustomerImagePtr photo = b.actedPhoto())
        Workspace::revealPath(photo->path());
}

void SweepPhotoActions::onViewer(SweepImageShowVC &b)
{
    // fromLocalFile() keeps characters such as # in the path: "a#1.jpg" would otherwise be cut at
    // the # and read as a fragment.
    if (const CustomerImagePtr photo = b.actedPhoto())
        Workspace::openUrl(QUrl::fromLocalFile(photo->path()));
}

QString SweepPhotoActions::chooseFolder(SweepImageShowVC &b, bool copy)
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    // The panel is given the home folder each time, not the folder chosen last.
    options.directory = RealHome::path();
    // The panel says which of the two it does: a copy leaves the photo here.
    options.message = SweepBrowserStyle::localized(
        copy ? "Select the target folder to copy the photo to" : "Select the target folder to move the photo to");
    options.prompt = SweepBrowserStyle::localized(copy ? "Copy to here" : "Move to here");
    // value(0) gives an empty string when nothing was chosen, which toChosenFolder() takes as a
    // cancel.
    return OpenPanel::run(&b, options).value(0);
}

void SweepPhotoActions::toChosenFolder(
    SweepImageShowVC &b, bool copy, const char *failureTitle, const std::function<bool(CustomerImage &, const QString &, QString *)> &act)
{
    // This shared pointer keeps the photo alive while the panel is open, even if the lists drop it
    // meanwhile.
    const CustomerImagePtr photo = b.actedPhoto();
    if (!photo)
        return;
    const QString folder = chooseFolder(b, copy);
    if (folder.isEmpty())
        return;
    QString why;
    // The act returns false on failure and leaves its reason in why. After a copy the listed photo
    // still has its old path, so only a move refreshes the views.
    if (!act(*photo, folder, &why))
        showFailure(b, SweepBrowserStyle::localized(failureTitle), photo->name() + QStringLiteral(" → ") + folder, why);
    else if (!copy)
        showNewPath(b, photo);
}

void SweepPhotoActions::onMove(SweepImageShowVC &b)
{
    toChosenFolder(b, false, "The photo could not be moved",
        [](CustomerImage &photo, const QString &folder, QString *why) { return photo.move(folder, why); });
}

void SweepPhotoActions::onCopy(SweepImageShowVC &b)
{
    toChosenFolder(b, true, "The photo could not be copied",
        [](CustomerImage &photo, const QString &folder, QString *why) { return photo.copy(folder, why); });
}

void SweepPhotoActions::showFailure(SweepImageShowVC &b, const QString &title, const QString &subject, const QString &why)
{
    // The photo stays where it was, and listed: say so, and why.
    AlertRequest request;
    request.messageText = title;
    // The two-argument arg() fills both places in one pass, so a photo named "a%2.jpg" keeps its
    // name and does not swallow the reason.
    request.informativeText = QStringLiteral("%1\n%2").arg(subject, SweepBrowserStyle::localized(why.toUtf8().constData()));
    request.buttons = {SweepBrowserStyle::localized("OK")};
    AlertPanel::runSheet(b.window(), request, {});
}

void SweepPhotoActions::onRemove(SweepImageShowVC &b)
{
    const CustomerImagePtr photo = b.actedPhoto();
    const ImageArrayPtr group = photo ? photo->array() : nullptr;
    // A group never loses its last photo.
    if (!photo || !group || group->count() <= 1)
        return;
    // Read before the removal, so the log names the path the photo had when the command began.
    const QString path = photo->path();
    QString why;
    // The setting is negated: with immediate removal switched on, remove() receives false.
    if (!photo->remove(!UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey), &why)) {
        ConsoleLog::log(QStringLiteral("The photo %1 could not be removed: %2").arg(path, why));
        showFailure(b, SweepBrowserStyle::localized("The photo could not be removed"), photo->name(), why);
        return;
    }
    // The information window lets go of the photo first, so it does not go on showing one that has
    // left its group.
    if (b.m_infoWC && b.m_infoWC->image() == photo)
        b.m_infoWC->updateImage(nullptr);
    // The order matters: the group drops the photo before the scanner updates and the browser
    // searches again, so both work from a group without it.
    group->removeImage(photo);
    b.m_scanner->updateDataFromClean();
    b.searchImages();
}

void SweepPhotoActions::onInfo(SweepImageShowVC &b)
{
    // The pointer is a QPointer, null before the first use and again once the window is destroyed,
    // so either case creates a new one.
    const bool created = !b.m_infoWC;
    if (created) {
        b.m_infoWC = new InfoWC(b.window());
        b.m_infoWC->setDelegate(&b);
    }
    b.m_infoWC->setCustomeDelegate(&b);
    b.m_infoWC->updateImage(b.actedPhoto());
    // Only a new window is placed, so one the user has moved stays put. It goes 5 pixels right of
    // the main window, centred on its height: a main frame at 100,50 of 1200 by 800 puts a window
    // 400 high at 1305,250.
    if (created) {
        const QRect main = b.window()->frameGeometry();
        b.m_infoWC->move(main.x() + main.width() + 5, main.y() + main.height() / 2 - b.m_infoWC->height() / 2);
    }
    b.m_infoWC->show();
    b.m_infoWC->raise();
    b.m_infoWC->activateWindow();
}

void SweepPhotoActions::changeName(SweepImageShowVC &b)
{
    // A null photo is still useful here: grid mode reloads without looking at it, and table mode
    // returns early.
    showNewPath(b, b.m_infoWC ? b.m_infoWC->image() : nullptr);
}

void SweepPhotoActions::showNewPath(SweepImageShowVC &b, const CustomerImagePtr &photo)
{
    if (b.m_gridMode) {
        b.m_grid->reloadData();
        return;
    }
    if (!photo)
        return;
    // The row is counted within the photo's own group, so it is refilled only when that group is
    // the selected one; otherwise the same number would point at another group's photo.
    const int row = b.showIndexForArray(photo->array(), photo);
    if (b.m_showGroup.value(b.m_selectRow) == photo->array())
        b.fillPhotoRow(row);
    if (b.m_pathVC) {
        b.m_pathVC->setPath(photo->path());
        // pathBarText() answers from this copy, so it must change together with the control.
        b.m_pathBarPath = photo->path();
    }
    // The preview may hold a different photo, whose path must not be overwritten.
    if (b.m_preview && b.m_preview->previewItem() == photo)
        b.m_preview->setPath(photo->path());
}

/*
 * Shows one photo large, with its dimensions, its size, a line around the picture and its path.
 * previewPhoto builds a new preview widget for each photo and stores the photo's pixel size in the
 * browser, from which setLineFrame works out where the picture lies. The path bar is made for the
 * first photo and reused until clearPreview deletes it.
 */
#include "photos/ui/SweepBrowserPreview.h"

#include "photos/ui/SweepRowList.h"
#include <QFile>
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
#include "platform/JunkFolderWalk.h"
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

void SweepBrowserPreview::previewPhoto(SweepImageShowVC &b, const CustomerImagePtr &photo)
{
    delete b.m_preview;
    // Also writes m_previewWidth and m_previewHeight, so it has to come before setLineFrame.
    const QString dimension = photo->sizeString(&b.m_previewWidth, &b.m_previewHeight);
    JunkFolderWalk::Entry entry;
    // The size on disk now, not the scanned one; a file that cannot be looked up shows as 0 bytes.
    const qint64 bytes = JunkFolderWalk::entryAt(photo->path(), &entry) ? entry.size : 0;
    b.m_previewSize->setText(QStringLiteral("%1  |  %2").arg(dimension, SweepCommonFunction::sizeToString(bytes)));
    b.m_preview = new CustomerPreviewView(b.m_previewArea);
    // Leaves one pixel free on each side: an area of 400 by 300 gives a preview of 398 by 298.
    b.m_preview->setGeometry(1, 1, b.m_previewArea->width() - 2, b.m_previewArea->height() - 2);
    b.m_preview->setPreviewItem(photo);
    b.m_preview->setPath(photo->path());
    b.m_preview->show();
    b.setLineFrame();
    if (!b.m_pathVC) {
        b.m_pathVC = new PathControl(QRect(0, 0, b.m_pathContainer->width(), b.m_pathContainer->height()), b.m_pathContainer);
        b.m_pathVC->setBackdrop(GradientTextField::Backdrop::LightList);
        b.m_pathVC->show();
    }
    b.m_pathVC->setPath(photo->path());
    b.m_pathBarPath = photo->path();
    if (b.m_infoWC)
        b.m_infoWC->updateImage(photo);
}

// Both pointers are set to null after the delete, since previewPhoto and setLineFrame test or
// delete them later.
void SweepBrowserPreview::clearPreview(SweepImageShowVC &b)
{
    delete b.m_preview;
    b.m_preview = nullptr;
    delete b.m_pathVC;
    b.m_pathVC = nullptr;
    b.m_pathBarPath.clear();
    b.m_previewSize->clear();
    b.m_frameLine->hide();
}

void SweepBrowserPreview::setLineFrame(SweepImageShowVC &b)
{
    const QRect area = b.m_previewArea->rect();
    // Also keeps the divisions below from meeting a zero height or aspect.
    if (!b.m_preview || b.m_previewWidth <= 0 || b.m_previewHeight <= 0 || area.isEmpty()) {
        b.m_frameLine->hide();
        return;
    }
    const double aspect = double(b.m_previewWidth) / double(b.m_previewHeight);
    QRect line;
    if (double(area.width()) / area.height() > aspect) {
        const int width = int(std::lround(area.height() * aspect));
        line = QRect((area.width() - width) / 2, 0, width, area.height());
    } else {
        const int height = int(std::lround(area.width() / aspect));
        line = QRect(0, (area.height() - height) / 2, area.width(), height);
    }
    b.m_frameLine->setGeometry(line);
    b.m_frameLine->show();
    // A new preview widget is stacked above its older siblings, so the line is raised each time.
    // Mouse events pass through it to what lies below.
    b.m_frameLine->raise();
    b.m_frameLine->setAttribute(Qt::WA_TransparentForMouseEvents);
}

/*
 * Derives what the browser shows for a group from the photos' check and show flags, keeping no
 * state of its own. Positions count shown photos only, from 0, in both directions of the lookup.
 */
#include "photos/ui/PhotoGroupCounts.h"

#include <algorithm>

#include "photos/SweepCommonFunction.h"
#include "photos/ui/InfoWC.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"

qint64 PhotoGroupCounts::selectCount(const CustomerImageList &photos)
{
    return std::count_if(photos.begin(), photos.end(), [](const CustomerImagePtr &p) { return p->isCheck() && p->isShow(); });
}

int PhotoGroupCounts::groupCheckState(const ImageArrayPtr &group)
{
    const CustomerImageList photos = group->images();
    const qint64 n = selectCount(photos);
    // The zero test comes first, so an empty group gives 0, not 2.
    return n == 0 ? 0 : n == photos.size() ? 2 : 1;
}

CustomerImagePtr PhotoGroupCounts::showImageForArray(const ImageArrayPtr &group, int index)
{
    if (!group || index < 0)
        return nullptr;
    int shown = 0;
    for (const CustomerImagePtr &photo : group->images()) {
        // With shown, hidden, shown photos, index 1 gives the third; an index past the last shown
        // one ends in null.
        if (photo->isShow() && ++shown == index + 1)
            return photo;
    }
    return nullptr;
}

int PhotoGroupCounts::showIndexForArray(const ImageArrayPtr &group, const CustomerImagePtr &photo)
{
    if (!group)
        return -1;
    int shown = 0;
    for (const CustomerImagePtr &item : group->images()) {
        if (item->isShow())
            ++shown;
        // The photo itself is counted before the break, hence the minus 1 below. A hidden photo
        // gets the position of the shown one before it, or -1.
        if (item == photo)
            break;
    }
    return shown - 1;
}

QString PhotoGroupCounts::statusText(const CustomerImagePtr &photo)
{
    const QVariantMap exif = photo->exif();
    QString dimension = InfoWC::dimensionString(exif);
    if (dimension.isEmpty())
        dimension = QStringLiteral("0 x 0");
    JunkFolderWalk::Entry entry;
    // Without a file the size is that of 0 bytes and the date is left out.
    const bool exists = JunkFolderWalk::entryAt(photo->path(), &entry);
    QStringList parts{FileName::display(photo->path()), dimension, SweepCommonFunction::sizeToString(exists ? entry.size : 0)};
    if (exists)
        parts.append(SweepCommonFunction::dateToString(photo->fileCreateDate()));
    return parts.join(QStringLiteral("   |   "));
}

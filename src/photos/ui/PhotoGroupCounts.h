#pragma once

#include <QString>

#include "photos/ImageArray.h"

// Counts over the shown photos of the browser's groups: how many are
// checked, a group's check state, the n-th shown photo and its status line.
class PhotoGroupCounts
{
public:
    static qint64 selectCount(const CustomerImageList &photos);
    // 0 none, 1 some, 2 all of the group's photos checked.
    static int groupCheckState(const ImageArrayPtr &group);
    static CustomerImagePtr showImageForArray(const ImageArrayPtr &group, int index);
    static int showIndexForArray(const ImageArrayPtr &group, const CustomerImagePtr &photo);
    // The status line of a photo: path | w x h | size | created.
    static QString statusText(const CustomerImagePtr &photo);
};

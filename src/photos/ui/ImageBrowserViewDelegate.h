#pragma once

#include <QList>
#include <QString>

#include "photos/CustomerImage.h"

// What the photo grid asks of its owner: the photos and groups it draws, and
// what the mouse did to them. Items are positions in one flat list; group g
// covers groupStart(g) .. groupStart(g) + groupLength(g) - 1.
class ImageBrowserViewDelegate
{
public:
    virtual ~ImageBrowserViewDelegate() = default;

    virtual int numberOfItems() const = 0;
    virtual CustomerImagePtr itemAtIndex(int index) const = 0;
    virtual int numberOfGroups() const = 0;
    virtual int groupStart(int group) const = 0;
    virtual int groupLength(int group) const = 0;
    // The header's rich text.
    virtual QString groupHeader(int group) const = 0;

    // A check corner was clicked; the photo's check is already inverted.
    virtual void selectImages(bool check) = 0;
    // A drag over empty space ended: toggle the checks of the selected tiles.
    virtual void setSelectToCustomSelect2(int lastSelected) = 0;
    // A shift range: check all when any is unchecked, else uncheck all.
    virtual void selctImageArray(const QList<int> &indexes) = 0;
    // A plain click on a tile.
    virtual void selctImageForInfo(const CustomerImagePtr &photo) = 0;
    // A double click on a tile.
    virtual void cellWasDoubleClicked(int index) = 0;
};

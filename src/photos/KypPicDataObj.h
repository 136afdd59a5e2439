#pragma once

#include <QString>

#include "platform/ScannedIdentity.h"

// One record of a photo library to delete: a master or a derived version,
// with the files that belong to it. Plain value; copies are field by field.
struct KypPicDataObj
{
    QString name; // file name of the master or version file
    QString dirPath; // its folder inside the library
    QString appName; // the library's root
    QString projectUuid; // the project (folder) of the record
    QString masterUuid;
    QString versionUuid; // the version row's uuid
    QString subUuid; // a second version row folded into this one
    QString improtGroupId;
    QString previewImagePath;
    QString thumbnailPath;
    // What the file, its preview and its thumbnail folder were when the
    // library was read: only those are moved aside or removed.
    ScannedIdentity fileScanned;
    ScannedIdentity previewScanned;
    ScannedIdentity thumbnailFolderScanned;
    bool isMasterFile = true;
    bool isInTrash = false;
    bool isSelect = true;
};

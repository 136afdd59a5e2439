#pragma once

#include <QString>

// The kind tests the workspace's file types answered: whether a path is an
// application or an image. A path whose type cannot be told is neither.
class UtiTypes
{
public:
    // A folder whose name ends in ".app".
    static bool isApplication(const QString &path);
    // A regular file whose type, by content and name, is an image/* type.
    static bool isImage(const QString &path);
};

#pragma once

#include <QFont>
#include <QString>

#include "browser/BroswerManager.h"

// The texts of the privacy screens: English keys in the interface language,
// the faces of the layout, and counts put into their sentences.
class BrowserScreenText
{
public:
    static QString localized(const char *englishKey);
    static QFont face(const char *name, qreal size);
    // The sentence with its first "%ld", "%lld" or "%@" replaced by the count.
    static QString withCount(const QString &format, qint64 count);
    // "%ld items" above one, else "%ld item", localized and filled.
    static QString itemCount(qint64 count);
    // The line that names a store the scan could not read: "in use" only
    // when the browser holding it runs, else the store and why
    // ("Chrome history could not be read: its journal is not a regular file").
    static QString unreadableStore(const BroswerManager::UnreadableStore &store);
    // The line that names a store the clean could not change, and why
    // ("Chrome history could not be cleaned: the clean was stopped").
    static QString uncleanedStore(const BroswerManager::UnreadableStore &store);
};

#pragma once

#include <QString>
#include <QStringList>

// The seven ignore lists, in the order the settings page shows them: each
// tool's list of full paths its scans leave out, the notification posted when
// something outside the page adds to it, and for three tools a list of file
// extensions their scans leave out.
class IgnoreListCatalog
{
public:
    static constexpr int rowCount = 7;

    struct Row
    {
        QString title; // English; the lookup key of the interface language
        QString saveKey; // user default holding the paths
        QString notName; // posted after an outside addition
        QString extensionKey; // user default holding the extensions; empty when none
        bool noAdd = false; // the page cannot add paths to this list
        bool applicationsOnly = false; // only applications can be added
        QString image; // row image, and the image when selected
        QString lightImage;
    };

    // Rows 0-6; an out-of-range row gives an empty Row.
    static Row row(int row);
    // Every list key, and every extension key, in row order.
    static QStringList listKeys();
    static QStringList extensionKeys();

    // The Uninstaller list's "leave out the system's own applications" switch.
    static const QString ignoreSystemAppKey; // "IgnoreSystemApp"
    // "Do not show this warning again" of the two reset questions.
    static const QString resetHiddenKey; // "IgnoreResetHidden"
    static const QString allResetHiddenKey; // "IgnoreAllResetHidden"
};

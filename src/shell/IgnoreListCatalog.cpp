/*
 * Ties each settings row to its defaults keys, its limits and its image names in one fixed table,
 * and turns an entry into a Row on request. The row number is the index into the table, so
 * reordering entries reorders the key lists too. IgnoreListStore resets by these keys, so a list
 * must be in the table to be cleared with the others.
 */
#include "shell/IgnoreListCatalog.h"

#include <array>

const QString IgnoreListCatalog::ignoreSystemAppKey = QStringLiteral("IgnoreSystemApp");
const QString IgnoreListCatalog::resetHiddenKey = QStringLiteral("IgnoreResetHidden");
const QString IgnoreListCatalog::allResetHiddenKey = QStringLiteral("IgnoreAllResetHidden");

namespace {

struct Entry
{
    const char *title;
    const char *key;
    // An empty string, not null, marks a list without extensions; extensionKeys() leaves it out.
    const char *extensionKey;
    bool noAdd;
    bool applicationsOnly;
    const char *imageStem;
};

// The image names join their parts with a full-width hyphen (U+FF0D).
const std::array<Entry, IgnoreListCatalog::rowCount> entries = {{
    {"System Junks", "SystemIgnoreList", "", false, false, "system"},
    {"iTunes Junk", "iTunesIgnoreList", "", true, false, "itunes"},
    {"Duplicates", "DuplicateIgnoreList", "duplicateExtensionKey", false, false, "duplicate"},
    {"Old Files", "OldIgnoreList", "oldExtensionKey", false, false, "old"},
    {"Uninstaller", "UninstallerIgnoreList", "", false, true, "uninstaller"},
    {"Photo Cleaner", "SweeperIgnoreList", "sweeperExtensionKey", false, false, "sweeper"},
    {"Adware Cleanup", "AdwareIgnoreList", "", true, false, "adware"},
}};

} // namespace

IgnoreListCatalog::Row IgnoreListCatalog::row(int row)
{
    // Callers can tell an invalid row by its empty saveKey, as IgnoreListStore::reset() does.
    if (row < 0 || row >= rowCount)
        return {};
    const Entry &e = entries[size_t(row)];
    const QString hyphen = QString(QChar(0xFF0D));
    const QString stem = QStringLiteral("set") + hyphen + QString::fromLatin1(e.imageStem) + hyphen;
    Row r;
    r.title = QString::fromUtf8(e.title);
    r.saveKey = QString::fromLatin1(e.key);
    // "OldIgnoreList" gives "OldIgnoreListUpdate". IgnoreListStore::addFromResultPane() builds the
    // same name by itself, so the suffix must change in both places.
    r.notName = r.saveKey + QStringLiteral("Update");
    r.extensionKey = QString::fromLatin1(e.extensionKey);
    r.noAdd = e.noAdd;
    r.applicationsOnly = e.applicationsOnly;
    r.image = stem + QStringLiteral("nomal");
    r.lightImage = stem + QStringLiteral("click");
    return r;
}

QStringList IgnoreListCatalog::listKeys()
{
    QStringList keys;
    for (int i = 0; i < rowCount; ++i)
        keys.append(row(i).saveKey);
    return keys;
}

QStringList IgnoreListCatalog::extensionKeys()
{
    QStringList keys;
    for (int i = 0; i < rowCount; ++i) {
        const QString key = row(i).extensionKey;
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

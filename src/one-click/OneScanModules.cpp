/*
 * Answers questions about the five modules from one constant table, and reads their switches and
 * folder lists from stored settings. Lookups by number pass through known() first and give an
 * empty text, -1 or false outside 0 to 4. keys() follows the table order, so a position in the
 * list handed to ScanSwitches is also the module number.
 */
#include "one-click/OneScanModules.h"

#include <QDir>

#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/LanguageSetting.h"
#include "shell/ScanSwitches.h"

namespace {

struct ModuleInfo
{
    const char *key;
    int toolId;
    int screenIndex;
    const char *caption;
    const char *icon;
};

// The row position is the module number, so row 3 must stay LargeOld; a new module needs its enum
// value, count and row changed together.
constexpr ModuleInfo kModules[OneScanModules::count] = {
    {"OneScanSystemJunk", 0, 0, "SCANNING JUNK FILES...", ""},
    {"OneScanAdwareCleanup", 100, -1, "SCANNING ADWARE...", "malware-icon"},
    {"OneScanDuplicatesFinder", 2, 4, "SCANNING DUPLICATE FILES...", "duplicates-icon"},
    {"OneScanLargeOldFiles", 3, 3, "SCANNING LARGE&OLD FILES...", "old-icon"},
    {"OneScanStartupOptimizer", 4, 6, "SCANNING LOGIN ITEMS...", "startup-icon"},
};

bool known(int module)
{
    return module >= 0 && module < OneScanModules::count;
}

QStringList savedFolders(const QString &key)
{
    return UserDefaults::standard().value(key).toStringList();
}

} // namespace

QString OneScanModules::keyWithIndex(int module)
{
    return known(module) ? LanguageSetting::localizedString(QString::fromLatin1(kModules[module].key)) : QString();
}

QStringList OneScanModules::keys()
{
    QStringList all;
    for (int module = 0; module < count; ++module)
        all << keyWithIndex(module);
    return all;
}

bool OneScanModules::needScan(int module)
{
    return known(module) && ScanSwitches(keys()).isOn(module);
}

OneScanModules::Switches OneScanModules::switches()
{
    // One ScanSwitches answers for all modules here, while needScan() builds a new one for each
    // question.
    const ScanSwitches stored(keys());
    Switches on{};
    for (int module = 0; module < count; ++module)
        on[size_t(module)] = stored.isOn(module);
    return on;
}

int OneScanModules::toolId(int module)
{
    return known(module) ? kModules[module].toolId : -1;
}

int OneScanModules::screenIndex(int module)
{
    return known(module) ? kModules[module].screenIndex : -1;
}

QString OneScanModules::caption(int module)
{
    return known(module) ? QString::fromLatin1(kModules[module].caption) : QString();
}

QString OneScanModules::icon(int module)
{
    return known(module) ? QString::fromLatin1(kModules[module].icon) : QString();
}

QStringList OneScanModules::largeOldFolders()
{
    const QStringList saved = savedFolders(QStringLiteral("LargeSavePaths"));
    // Saved folders replace the default entirely; the two are not merged.
    if (!saved.isEmpty())
        return reduced(saved);
    return {QDir(FileManagerAddation::homePath()).filePath(QStringLiteral("Downloads"))};
}

QStringList OneScanModules::duplicateFolders()
{
    const QStringList saved = savedFolders(QStringLiteral("DuplicateSavePaths"));
    if (!saved.isEmpty())
        return reduced(saved);
    const QDir home(FileManagerAddation::homePath());
    QStringList folders;
    for (const char *name : {"Pictures", "Movies", "Music", "Downloads", "Documents"})
        folders << home.filePath(QString::fromLatin1(name));
    // Five different folders directly under home can neither repeat nor nest, so they skip
    // reduced().
    return folders;
}

QStringList OneScanModules::reduced(const QStringList &folders)
{
    QStringList unique;
    for (const QString &folder : folders) {
        // Cleaning comes before the comparison so that spellings of one path match: "/a/", "/a"
        // and "/a/b" become "/a" and "/a/b", and the last call then drops the nested "/a/b". Empty
        // entries are skipped.
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !unique.contains(clean))
            unique << clean;
    }
    return CommonFunction::removePathForDuplicate(unique);
}

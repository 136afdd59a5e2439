#include "uninstaller/LeftoverRemoval.h"

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/LoginItemStore.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/ScannedRemoval.h"
#include "uninstaller/LeftoverMatch.h"
#include "uninstaller/OwnTrashMoves.h"
#include "uninstaller/UninstallFolders.h"

namespace {
// A property list as a dictionary, with whether it was binary and the file
// as it was read (for a rewrite, never through a link); false when the file
// is missing, unreadable or not a dictionary.
bool readDictionary(const QString &path, QVariantMap *dictionary, bool *binary, ScannedIdentity *read)
{
    const OutsideFile::Result file = FileRewrite::read(path, read);
    if (!file.ok)
        return false;
    const QByteArray &bytes = file.bytes;
    const QVariant value = PlistCodec::fromData(bytes);
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    *dictionary = value.toMap();
    *binary = PlistCodec::isBinary(bytes);
    return true;
}
// Only over the file that was read: a file another program put under its
// name meanwhile is never written over, and the line fails with why.
bool rewrite(const QString &path, const ScannedIdentity &read, const QVariantMap &dictionary, bool binary, QString *why)
{
    QString reason;
    if (FileRewrite::replaceList(path, read, dictionary, binary, &reason))
        return true;
    ConsoleLog::log(QStringLiteral("Uninstaller: %1 stays as it was, %2").arg(FileName::display(path), reason));
    if (why)
        *why = reason;
    return false;
}
} // namespace

bool LeftoverRemoval::removeFileRow(const SubAppFileObjPtr &row, const AppItemPtr &item, bool immediate, bool *removedNow, QString *why)
{
    // The Trash watcher leaves alone what the user just chose to keep of it.
    const bool bundle = !immediate && row->path() == item->path();
    if (bundle)
        OwnTrashMoves::shared().noteBefore(row->path());
    QString trashed;
    const FileRemover::Removal removal = takeRow(row->path(), row->scanned(), !immediate, &trashed, why);
    if (bundle && removal == FileRemover::Removal::Removed)
        OwnTrashMoves::shared().noteAfter(trashed);
    if (removedNow)
        *removedNow = removal == FileRemover::Removal::Removed;
    return removal != FileRemover::Removal::Failed;
}

FileRemover::Removal LeftoverRemoval::takeRow(
    const QString &path, const ScannedIdentity &scanned, bool toTrash, QString *trashedPath, QString *why)
{
    QString reason;
    const FileRemover::Removal removal = ScannedRemoval::take(path, scanned, toTrash, trashedPath, &reason);
    if (removal == FileRemover::Removal::AlreadyGone)
        ConsoleLog::log(QStringLiteral("Uninstaller: \"%1\" was gone already").arg(FileName::display(path)));
    else if (removal == FileRemover::Removal::Failed)
        ConsoleLog::log(QStringLiteral("Uninstaller: \"%1\" stays, %2").arg(FileName::display(path), reason));
    if (why)
        *why = removal == FileRemover::Removal::Failed ? reason : QString();
    return removal;
}

bool LeftoverRemoval::removeLoginItemsNamed(const QString &name)
{
    if (name.isEmpty())
        return true;
    LoginItemStore &store = LoginItemStore::shared();
    const auto named = [&name](const LoginItemEntry &entry) { return entry.name == name; };
    const QList<LoginItemEntry> before = store.items();
    if (std::none_of(before.begin(), before.end(), named))
        return true;
    if (store.removeIf(named) < 0)
        return false;
    const QList<LoginItemEntry> after = store.items();
    return std::none_of(after.begin(), after.end(), named);
}

bool LeftoverRemoval::removeLoginWindowEntries(const std::function<bool(const QVariantMap &)> &pick, QString *why)
{
    const QString loginWindow = UninstallFolders::loginWindowPlistPath();
    const QString key = QStringLiteral("AutoLaunchedApplicationDictionary");
    QVariantMap dictionary;
    bool binary = false;
    ScannedIdentity read;
    if (!readDictionary(loginWindow, &dictionary, &binary, &read) || dictionary.value(key).typeId() != QMetaType::QVariantList)
        return true;
    const auto picked = [&pick](const QVariant &element) { return element.typeId() == QMetaType::QVariantMap && pick(element.toMap()); };
    QVariantList entries = dictionary.value(key).toList();
    if (entries.removeIf(picked) == 0)
        return true;
    dictionary.insert(key, entries);
    QVariantMap check;
    if (!rewrite(loginWindow, read, dictionary, binary, why) || !readDictionary(loginWindow, &check, &binary, &read))
        return false;
    const QVariantList left = check.value(key).toList();
    return std::none_of(left.begin(), left.end(), picked);
}

bool LeftoverRemoval::removeDockEntry(const QString &key, QString *why)
{
    const QString file = UninstallFolders::dockPlistPath();
    const QString appsKey = QStringLiteral("persistent-apps");
    QVariantMap dock;
    bool binary = false;
    ScannedIdentity read;
    if (!readDictionary(file, &dock, &binary, &read)) {
        if (why)
            *why = QStringLiteral("it cannot be read");
        return false;
    }
    QVariantList apps = dock.value(appsKey).toList();
    const int index = LeftoverMatch::dockEntryIndex(apps, key);
    if (index < 0)
        return true;
    apps.removeAt(index);
    dock.insert(appsKey, apps);
    QVariantMap check;
    if (!rewrite(file, read, dock, binary, why) || !readDictionary(file, &check, &binary, &read))
        return false;
    // Only the one entry was to go; another entry with the key (a second copy
    // in the Dock) is not a failure of this removal.
    return check.value(appsKey).toList().size() == apps.size();
}

bool LeftoverRemoval::removeServer(const SubAppFileObjPtr &row, const QString &bundlePath, bool *removedNow, QString *why)
{
    const FileRemover::Removal removal = takeRow(row->path(), row->scanned(), false, nullptr, why);
    if (removedNow)
        *removedNow = removal == FileRemover::Removal::Removed;
    if (removal == FileRemover::Removal::Failed)
        return false;
    // The program goes too only when it lies inside the bundle, and only as
    // it was when the agent was listed.
    const QString program = row->appPath();
    if (program.isEmpty() || !LeftoverMatch::programInsideBundle(program, bundlePath))
        return true;
    return takeRow(program, row->appScanned(), false, nullptr, why) != FileRemover::Removal::Failed;
}

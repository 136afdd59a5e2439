#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/FileRemover.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/SubAppFileObj.h"

// Takes single leftovers away: a file row through the remover, a launch
// agent, the session login items and login window entries of a name, a Dock
// entry. Each answer says whether what was to go is gone.
class LeftoverRemoval
{
public:
    // Removes or trashes a file row, only while it is what was listed
    // (ScannedRemoval::take). True when it is off the disk; *removedNow
    // only when this call took it away (not when it was gone already). *why
    // says why a row stayed. A bundle trashed here is noted in OwnTrashMoves.
    static bool removeFileRow(
        const SubAppFileObjPtr &row, const AppItemPtr &item, bool immediate, bool *removedNow = nullptr, QString *why = nullptr);
    // Takes every session login item of the name out of
    // "com.apple.loginitems.plist", which is rewritten only when one is there.
    // True when none is left.
    static bool removeLoginItemsNamed(const QString &name);
    // Takes the entries `pick` chooses out of "AutoLaunchedApplicationDictionary"
    // of "loginwindow.plist", which is rewritten only when one is there. True
    // when none is left (also when the file is missing or no dictionary).
    // Either list is rewritten only over the file that was read
    // (FileRewrite); *why says why it stayed as it was.
    static bool removeLoginWindowEntries(const std::function<bool(const QVariantMap &)> &pick, QString *why = nullptr);
    // The Dock preferences as they are now lose the key's first entry; false
    // when the file cannot be read as a dictionary or written.
    static bool removeDockEntry(const QString &key, QString *why = nullptr);
    // Deletes the agent's property list, and its program when that lies inside
    // the bundle, each only as it was listed. True when what was to go is
    // gone; *removedNow only when this call took the property list away.
    static bool removeServer(const SubAppFileObjPtr &row, const QString &bundlePath, bool *removedNow = nullptr, QString *why = nullptr);

private:
    // The remover's one check-and-act, with a console line for what it did not take.
    static FileRemover::Removal takeRow(
        const QString &path, const ScannedIdentity &scanned, bool toTrash, QString *trashedPath, QString *why);
};

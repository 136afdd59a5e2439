#pragma once

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "public/CleanData.h"
#include "startup/StartObject.h"

// The startup item engine: the login items and the per-user launch agents that
// start with the session, listed, switched off and on, and removed by editing
// their files below the real home:
//
//   Library/Preferences/com.apple.loginitems.plist  login items, 10.8 and later
//   Library/Preferences/loginwindow.plist           login items, older systems
//   Library/LaunchAgents/*.plist                    launch agents
//
// A switched-off login item leaves its list and is kept as a record in the
// user default "DisableItem", with its place in the list, where switching it
// on puts it back; a switched-off agent gets "disable" appended to its program
// path inside its own file, and its bytes from before are kept
// (AgentOriginals) for switching on. So every later scan, in this process or
// the next, shows the same states, and off then on gives back the same files.
//
// Threads: scans and switches are synchronous on the caller's thread (a
// worker or the main thread). A scan builds its list apart and publishes it
// whole, so data() always gives a complete list. The login-item switches hold
// one recursive lock for their read-modify-write of the records and the lists.
//
// A switch returns true when the files hold the new state. When a write fails
// the item's flag, the records and the files stay as they were and the
// console log says why.
class StartupFunction
{
public:
    static StartupFunction *shareStartupFunction();

    StartupFunction() = default;
    virtual ~StartupFunction() = default;
    StartupFunction(const StartupFunction &) = delete;
    StartupFunction &operator=(const StartupFunction &) = delete;

    // Rebuilds the list from the files and the records. Items that were on and
    // checked stay checked when they are listed again (compare()).
    void scanObjects();

    StartObjectList data() const;
    void setData(const StartObjectList &data);
    CleanDataList cleanData() const;
    void setCleanData(const CleanDataList &cleanData);

    // The items switched on / off, in list order.
    StartObjectList enableObjs() const;
    StartObjectList disableObjs() const;
    // Over enableObjs: all of them, and the checked ones.
    int itemCount() const;
    int checkItemCount() const;

    // Switches one item off (true) or on (false).
    bool setObjEnable(const StartObjectPtr &item, bool disable);
    // Switches several items; off: every row of cleanData() is marked
    // finished first, agents are switched one by one, login items together,
    // and every item loses its check. True when every item was switched.
    bool setObjsEnable(const StartObjectList &items, bool disable);
    // Removes an item for good: an agent's file goes (only while it is what
    // was listed or last switched, ScannedRemoval::take), a login item that is on
    // leaves its list (no record is kept), one that is off loses its record.
    // An agent whose file was gone already answers true with *wasGone set:
    // it leaves the list, but nothing was removed.
    bool removeItem(const StartObjectPtr &item, bool *wasGone = nullptr);

    // One row per item for the cleaning screen; the first row carries the
    // module's name and image.
    CleanDataList createCleanData(const StartObjectList &items);

    // The files, below the real home as it is at the call.
    static QString loginItemsPath();
    static QString loginWindowPath();
    static QString launchAgentsPath();
    // Whether the login items live in the loginitems file (10.8 and later).
    static bool usesLoginItemsFile();

    static const QString kDisableItemKey; // "DisableItem"

protected:
    bool setServerDisable(const StartObjectPtr &item, bool disable);
    bool setItemDisable(const StartObjectPtr &item, bool disable);
    bool setItemsDisable(const StartObjectList &items, bool disable);
    bool disableLoginItem(const StartObjectPtr &item);
    bool enableLoginItem(const QVariantMap &record);
    bool disableLoginItems_v7(const StartObjectList &items);
    bool disableLoginItems_v8(const StartObjectList &items);
    static bool hasPath(const StartObjectList &items, const QString &path);
    static bool hasName(const StartObjectList &items, const QString &name);

private:
    void scanLoginItems(StartObjectList *list) const;
    void scanRecords(StartObjectList *list) const;
    void scanAgents(StartObjectList *list) const;
    StartObjectPtr agentItem(const QString &filePath) const;

    static QVariantMap recordFor(const StartObject &item);
    static void notePosition(const StartObject &item, QVariantMap *record);
    static QVariantList records();
    // Stores the records and writes them out; on failure the old value is put
    // back in memory and false returned.
    static bool storeRecords(const QVariantList &records);
    static int recordIndex(const QVariantList &records, const StartObject &item, bool byPathToo);
    // Drops from the loginwindow list every entry whose "Path" the predicate picks.
    static bool rewriteLoginWindow(const std::function<bool(const QString &)> &drop);

    mutable QMutex m_dataLock;
    StartObjectList m_data;
    CleanDataList m_cleanData;
    QRecursiveMutex m_lock;
};

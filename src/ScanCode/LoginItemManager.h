#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include "ScanCode/LoginItem.h"
#include "platform/LoginItemStore.h"
#include "public/ScaneOuputObject.h"

// The session login-item list as records: one LoginItem per entry, rebuilt
// from a fresh snapshot before every scan and whenever the list changes
// (then "loginItemUpdate" is posted). Finds the entries whose target does not
// resolve and removes chosen ones. One shared instance; every operation takes
// the manager's lock, so a refresh waits for a removal batch.
class LoginItemManager
{
public:
    static LoginItemManager *share();

    // Takes a fresh snapshot of the list and rebuilds the records.
    void loadData();
    QList<LoginItem> loginData() const;
    // The change observer's work: new snapshot and records, then "loginItemUpdate".
    void updateData();
    // The records whose target does not resolve, after a fresh snapshot.
    QList<LoginItem> scanBreakLoginItem();

    static LoginItem convertScanOutputObjToLoginItem(const ScaneOuputObject &item);
    // Removes the entries of these result items; returns the items whose
    // entry is still in the list afterwards. An item whose display name holds
    // "/" matches no entry and stays.
    ScaneOuputObjectList removeBreakLoginItemFromOuputObjs(const ScaneOuputObjectList &items);
    // A record removes the entry of the first broken record with its name; two
    // records with one name remove that one entry. One rewrite of the list for
    // the whole batch. Per record, whether its entry left the list.
    QList<bool> removeBreakLoginItem(const QList<LoginItem> &records);

    QList<LoginItem> data() const { return loginData(); }
    void setData(const QList<LoginItem> &data);

private:
    LoginItemManager();
    void takeSnapshot();

    mutable QMutex m_lock;
    QObject m_observer;
    // The list's entries and one record per entry, always rebuilt together.
    QList<LoginItemEntry> m_snapshot;
    QList<LoginItem> m_data;
};

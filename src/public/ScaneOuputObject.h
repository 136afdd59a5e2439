#pragma once

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <optional>

#include "platform/ScannedIdentity.h"
#include "public/ItemTexts.h"

class DataSource;
class ScaneOuputObject;

using ScaneOuputObjectPtr = std::shared_ptr<ScaneOuputObject>;
using ScaneOuputObjectList = QList<ScaneOuputObjectPtr>;

// One thing a scanner found: a junk file or folder, a broken login item, a
// cookie domain, a history day or entry, a top site, a virus finding, a device
// backup. Items form trees: a group holds its children in subObjects.
//
// Ownership: items are always held through ScaneOuputObjectPtr. A list (or a
// group's child list) owns its items; engines and screens that share a result
// share the pointers. Children never point back at their group, so a tree is
// freed with its last owner.
//
// Threads: scanners fill an item completely on their worker and then hand it
// over; afterwards only the main thread changes the check state and sorts, and
// the clean sets canotRemove. The one exception is the icon, which a
// background fetch may set after the item is shown: it sets the icon, then
// clears loading; the icon has its own lock.
//
// Comparisons return -1 when this item sorts first, 0 when equal, 1 when it
// sorts after. Some of them are not a strict weak order (the risky-cookie key
// never answers 0, a leaf and a group compare by their own flags), so never
// hand them to std::sort: sort lists of items with ItemSort.
class ScaneOuputObject
{
public:
    ScaneOuputObject() = default;
    ScaneOuputObject(const ScaneOuputObject &) = delete;
    ScaneOuputObject &operator=(const ScaneOuputObject &) = delete;

    static ScaneOuputObjectPtr create() { return std::make_shared<ScaneOuputObject>(); }

    // The stored name, or "no title" when none was ever set (an empty but set
    // name is returned as it is).
    QString name() const;
    void setName(const QString &name);

    // A leaf has no child list at all; a group has one, possibly empty.
    bool hasSubObjects() const { return m_subObjects != nullptr; }
    // The children; empty for a leaf.
    const ScaneOuputObjectList &subObjects() const;
    // The child list to edit or sort in place; nullptr for a leaf.
    ScaneOuputObjectList *mutableSubObjects() { return m_subObjects.get(); }
    // Makes this item a group with these children.
    void setSubObjects(const ScaneOuputObjectList &children) { m_subObjects = std::make_unique<ScaneOuputObjectList>(children); }
    // Makes this item a group when it is not one yet, and appends the child.
    void addSubObject(const ScaneOuputObjectPtr &child);
    // Makes this item a leaf again.
    void removeSubObjects() { m_subObjects.reset(); }

    QString path() const { return m_path.isEmpty() && m_storedTexts ? m_storedTexts->textsOf(m_placeId).path : m_path; }
    void setPath(const QString &path) { m_path = path; }

    // The name and path of this item are those of the row place_id() of the
    // store the texts come from, read when asked (a name or path set on the
    // item wins): a history of a million visits holds none of its texts.
    void setStoredTexts(std::shared_ptr<const ItemTexts> texts) { m_storedTexts = std::move(texts); }

    // This item's own flag only; see setCheck for what lists use.
    bool isCheck() const { return m_isCheck; }
    void setIsCheck(bool check) { m_isCheck = check; }
    // A leaf takes the flag; a group passes it to every child, down to the
    // leaves, and keeps its own flag. A group with an empty list changes nothing.
    void setCheck(bool check);

    qint64 fileSize() const { return m_fileSize; }
    void setFileSize(qint64 size) { m_fileSize = size; }

    // An icon name or file path; never image data.
    QString icon() const;
    void setIcon(const QString &icon);

    // For browser items: "Safari", "Chrome" or "Firefox".
    QString countryName() const { return m_countryName; }
    void setCountryName(const QString &name) { m_countryName = name; }

    // An entry of the user's login-item list, removed through that list.
    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool login) { m_isLogin = login; }

    // The browser's own record of a history entry or top site.
    QVariantMap historyItem() const { return m_rare ? m_rare->historyItem : QVariantMap(); }
    void setHistoryItem(const QVariantMap &item) { rare().historyItem = item; }

    // What the item was when the scan listed it; a clean removes it only
    // while it still is that.
    const ScannedIdentity &scanned() const;
    void setScanned(const ScannedIdentity &scanned) { rare().scanned = scanned; }

    // Set by a clean when the item's path still exists afterwards.
    bool canotRemove() const { return m_canotRemove; }
    void setCanotRemove(bool canot) { m_canotRemove = canot; }
    // Why it stayed, in the console log's English words (screens translate).
    QString canotRemoveWhy() const { return m_rare ? m_rare->canotRemoveWhy : QString(); }
    void setCanotRemoveWhy(const QString &why) { rare().canotRemoveWhy = why; }

    // The browser's stored last-visit value, kept for the removal.
    QString lastDate() const { return m_hasLastTime ? QString::number(m_lastTime) : m_rare ? m_rare->lastDate : QString(); }
    void setLastDate(const QString &date)
    {
        if (m_rare || !date.isEmpty())
            rare().lastDate = date;
        m_hasLastTime = false;
    }
    // A last date that is a number, kept as one: lastDate() gives its
    // decimal text, and no text is held for each of a million visits.
    void setLastTime(qint64 time)
    {
        if (m_rare)
            m_rare->lastDate.clear();
        m_lastTime = time;
        m_hasLastTime = true;
    }

    // A day as "yyyy-MM-dd"; the date sorts parse it.
    QString dateStr() const { return m_dateStr; }
    void setDateStr(const QString &date) { m_dateStr = date; }

    qint64 place_id() const { return m_placeId; }
    void setPlace_id(qint64 id) { m_placeId = id; }

    // True while the icon is still being fetched; read the icon once it is false.
    bool loading() const { return m_loading.load(); }
    void setLoading(bool loading) { m_loading.store(loading); }

    // The cookie domain is on the list of malicious domains.
    bool isBadCookie() const { return m_isBadCookie; }
    void setIsBadCookie(bool bad) { m_isBadCookie = bad; }

    // By the current sort choice (SettingModel::source), read at every call.
    int compareWithSort(const ScaneOuputObject &other) const;
    // By the given sort choice.
    int compareWithSort(const ScaneOuputObject &other, const DataSource &source) const;
    // Larger size first.
    int compare(const ScaneOuputObject &other) const;
    // Name, ignoring letter case, A before Z.
    int compareWithName(const ScaneOuputObject &other) const;
    // dateStr, newer day first; items without a readable date last.
    int compareWithDate(const ScaneOuputObject &other) const;
    // Creation date of path, newer first; paths without a date last.
    int compareWithDate2(const ScaneOuputObject &other) const;
    // The kind a virus finding's name says: "Malware", "Spyware" or "Virus".
    static QString threatKindOfName(const QString &name);
    // Finding kind of the name, ignoring letter case, A before Z.
    int compareWithVirSort2(const ScaneOuputObject &other) const;
    // The current sort choice, with the finding kind in place of the size.
    int compareWithVirSort(const ScaneOuputObject &other) const;
    int compareWithVirSort(const ScaneOuputObject &other, const DataSource &source) const;

private:
    int compareSelection(const ScaneOuputObject &other, qint64 asc) const;
    int checkedChildCount() const;

    // What few items carry, kept apart: a history of a million visits pays
    // only a pointer for it in each.
    struct Rare
    {
        QVariantMap historyItem;
        QString canotRemoveWhy;
        ScannedIdentity scanned;
        // A last date that is no number.
        QString lastDate;
    };
    Rare &rare();

    QString m_name;
    std::unique_ptr<ScaneOuputObjectList> m_subObjects;
    std::unique_ptr<Rare> m_rare;
    QString m_path;
    qint64 m_fileSize = 0;
    mutable QMutex m_iconLock;
    QString m_icon;
    QString m_countryName;
    std::shared_ptr<const ItemTexts> m_storedTexts;
    QString m_dateStr;
    qint64 m_placeId = 0;
    qint64 m_lastTime = 0;
    // The flags together, so that a history of a million visits pays no padding for each.
    bool m_hasName = false;
    bool m_isCheck = false;
    bool m_isLogin = false;
    bool m_canotRemove = false;
    bool m_hasLastTime = false;
    std::atomic<bool> m_loading{false};
    bool m_isBadCookie = false;
};

Q_DECLARE_METATYPE(ScaneOuputObjectPtr)
Q_DECLARE_METATYPE(ScaneOuputObjectList)

/*
 * Reads, edits and rewrites the login-item property list, going back to the file on each call
 * instead of keeping the list in memory. An edit takes m_lock, loads a Document, changes its list
 * and passes the same Document to save(), which writes it and posts the notification; items()
 * stops after loading. The lock belongs to one store object, so between two stores a rewrite
 * relies on the file identity that load() takes and save() hands to FileRewrite.
 */
#include "platform/LoginItemStore.h"

#include "platform/AliasRecord.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRewrite.h"
#include "platform/NotificationCenter.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"

namespace {

const QString kSessionItems = QStringLiteral("SessionItems");
const QString kCustomListItems = QStringLiteral("CustomListItems");
const QString kName = QStringLiteral("Name");
const QString kAlias = QStringLiteral("Alias");

// Expects a dictionary at the index; callers check that first, because toMap() turns anything else
// into an empty map.
LoginItemEntry entryAt(const QVariantList &list, int index)
{
    LoginItemEntry item;
    item.index = index;
    item.entry = list.at(index).toMap();
    const QVariant name = item.entry.value(kName);
    // The type is tested because toString() would turn a number into text: a stored 5 would pass
    // for the name "5".
    if (name.typeId() == QMetaType::QString)
        item.name = name.toString();
    const QVariant alias = item.entry.value(kAlias);
    // Stands when "Alias" is missing or not data, since resolve() is then not called and the path
    // stays empty.
    item.status = AliasRecord::Malformed;
    if (alias.typeId() == QMetaType::QByteArray)
        item.path = AliasRecord::resolve(alias.toByteArray(), nullptr, &item.status);
    return item;
}

} // namespace

// What one call carries from load() to save(). root, session and list are separate copies, so a
// change to list reaches the file only when save() nests it back.
struct LoginItemStore::Document
{
    QVariantMap root;
    QVariantMap session;
    QVariantList list;
    bool binary = true;
    // The file as read for a rewrite (invalid when there was none).
    ScannedIdentity read;
};

LoginItemStore &LoginItemStore::shared()
{
    static LoginItemStore store;
    return store;
}

LoginItemStore::LoginItemStore(const QString &filePath)
    : m_filePath(filePath)
{ }

QString LoginItemStore::defaultFilePath()
{
    return RealHome::path() + QStringLiteral("/Library/Preferences/com.apple.loginitems.plist");
}

QString LoginItemStore::filePath() const
{
    return m_filePath.isEmpty() ? defaultFilePath() : m_filePath;
}

QString LoginItemStore::changedNotification()
{
    return QStringLiteral("loginItemStoreChanged");
}

bool LoginItemStore::load(Document *document, bool forWriting) const
{
    const QString path = filePath();
    // A rewrite replaces only the file it read, never through a link.
    const OutsideFile::Result file = forWriting ? FileRewrite::read(path, &document->read) : OutsideFile::read(path);
    if (file.missing)
        return true; // no list yet: empty, and a write makes a binary one
    if (!file.ok)
        return false; // logged by the reader
    const QByteArray &bytes = file.bytes;
    document->binary = PlistCodec::isBinary(bytes);
    const QVariant root = PlistCodec::fromData(bytes);
    const QVariant session = root.toMap().value(kSessionItems);
    const QVariant list = session.toMap().value(kCustomListItems);
    // A missing key passes and gives an empty list, but a key of the wrong type fails: toMap() or
    // toList() would make it an empty value, and a rewrite would then drop what was there.
    const bool shapeOk = root.typeId() == QMetaType::QVariantMap && (!session.isValid() || session.typeId() == QMetaType::QVariantMap)
        && (!list.isValid() || list.typeId() == QMetaType::QVariantList);
    if (!shapeOk) {
        ConsoleLog::log(QStringLiteral("The login items %1 are not a login-item list%2")
                            .arg(path, forWriting ? QStringLiteral("; left as they are") : QString()));
        return false;
    }
    document->root = root.toMap();
    document->session = session.toMap();
    document->list = list.toList();
    return true;
}

// Needs m_lock held and a Document loaded with forWriting true, since only that load fills
// document.read.
bool LoginItemStore::save(const Document &document)
{
    const QString path = filePath();
    QVariantMap session = document.session;
    session.insert(kCustomListItems, document.list);
    QVariantMap root = document.root;
    root.insert(kSessionItems, session);
    QString why = QStringLiteral("its folder cannot be made");
    if (!FileName::makeFolderOf(path) || !FileRewrite::replaceList(path, document.read, root, document.binary, &why)) {
        ConsoleLog::log(QStringLiteral("Cannot write the login items %1, %2").arg(path, why));
        return false;
    }
    NotificationCenter::defaultCenter().postOnMain(changedNotification());
    return true;
}

QList<LoginItemEntry> LoginItemStore::items() const
{
    QMutexLocker locker(&m_lock);
    Document document;
    QList<LoginItemEntry> out;
    if (!load(&document, false))
        return out;
    for (int i = 0; i < document.list.size(); ++i) {
        // Skipped entries still use up a position: [dictionary, text, dictionary] gives the
        // indexes 0 and 2, which removeAt() takes as they are while the list is unchanged.
        if (document.list.at(i).typeId() == QMetaType::QVariantMap)
            out.append(entryAt(document.list, i));
    }
    return out;
}

bool LoginItemStore::add(const QString &name, const QString &path)
{
    const QByteArray alias = AliasRecord::encode(path);
    if (alias.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Login item %1: nothing at %2").arg(name, path));
        return false;
    }
    QMutexLocker locker(&m_lock);
    Document document;
    if (!load(&document, true))
        return false;
    for (int i = 0; i < document.list.size(); ++i) {
        // Only the path decides: an entry with another name at the same path counts as present and
        // keeps its name.
        if (document.list.at(i).typeId() == QMetaType::QVariantMap && entryAt(document.list, i).path == path)
            return true;
    }
    document.list.append(QVariantMap{{kName, name}, {kAlias, alias}});
    return save(document);
}

bool LoginItemStore::appendEntry(const QVariantMap &entry)
{
    return insertEntry(entry, -1);
}

bool LoginItemStore::insertEntry(const QVariantMap &entry, int index, const QString &beforeName)
{
    QMutexLocker locker(&m_lock);
    Document document;
    if (!load(&document, true))
        return false;
    // An index equal to the size is valid and appends: with three entries, 3, 5 and -1 all give 3.
    qsizetype at = index < 0 || index > document.list.size() ? document.list.size() : index;
    for (qsizetype i = 0; !beforeName.isEmpty() && i < document.list.size(); ++i) {
        const QVariant name = document.list.at(i).toMap().value(kName);
        if (name.typeId() == QMetaType::QString && name.toString() == beforeName) {
            at = i;
            break;
        }
    }
    document.list.insert(at, entry);
    return save(document);
}

bool LoginItemStore::removeAt(int index)
{
    QMutexLocker locker(&m_lock);
    Document document;
    if (!load(&document, true) || index < 0 || index >= document.list.size())
        return false;
    document.list.removeAt(index);
    return save(document);
}

bool LoginItemStore::remove(const QString &name, const QString &path)
{
    // removeIf() offers entries in list order, and this flag makes it take one at most, so a later
    // duplicate stays.
    bool taken = false;
    const int removed = removeIf([&](const LoginItemEntry &item) {
        if (taken || item.name != name || item.path != path)
            return false;
        taken = true;
        return true;
    });
    return removed == 1;
}

// The predicate runs with m_lock held, and the mutex is not recursive, so calling this store from
// it would deadlock.
int LoginItemStore::removeIf(const std::function<bool(const LoginItemEntry &)> &predicate)
{
    QMutexLocker locker(&m_lock);
    Document document;
    if (!load(&document, true))
        return -1;
    QVariantList kept;
    int removed = 0;
    for (int i = 0; i < document.list.size(); ++i) {
        if (document.list.at(i).typeId() == QMetaType::QVariantMap && predicate(entryAt(document.list, i)))
            ++removed;
        else
            kept.append(document.list.at(i));
    }
    // Nothing picked means no rewrite and no notification.
    if (removed == 0)
        return 0;
    document.list = kept;
    return save(document) ? removed : -1;
}

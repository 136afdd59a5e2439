#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <functional>

// One entry of the session login-item list.
struct LoginItemEntry
{
    // Position in "CustomListItems" (entries that are no dictionaries count too).
    int index = -1;
    // "Name"; empty when the entry has none.
    QString name;
    // Where the "Alias" record points; empty when it does not resolve, which
    // makes the entry broken.
    QString path;
    // AliasRecord status of the resolution.
    int status = 0;
    // The entry as stored, unknown keys included.
    QVariantMap entry;
};

// The user's session login items: the property list
// RealHome/Library/Preferences/"com.apple.loginitems.plist", laid out as
//   {"SessionItems": {"CustomListItems": [{"Name": text, "Alias": data}, ...]}}
// in binary or XML form. A rewrite keeps the file's form and every key it does
// not know, and replaces only the file it read (FileRewrite). Every change made through a store posts changedNotification() on
// the main thread. A file that cannot be read yields no items, is never
// rewritten, and leaves a console-log line. Safe to use from any thread.
class LoginItemStore
{
public:
    // The store of the real home's list; the one the whole application uses.
    static LoginItemStore &shared();
    // The list at the path; an empty path means the real home's list, looked
    // up at each call (tests change the home).
    explicit LoginItemStore(const QString &filePath = QString());

    static QString defaultFilePath();
    QString filePath() const;
    // "loginItemStoreChanged", posted with no object.
    static QString changedNotification();

    // Every dictionary entry in list order, aliases resolved.
    QList<LoginItemEntry> items() const;

    // Appends {"Name": name, "Alias": record of path}. False when nothing
    // exists at the path or the file cannot be written; an entry that already
    // resolves to the path is not added twice (true, nothing written).
    bool add(const QString &name, const QString &path);
    // Appends an entry dictionary as it was stored (restoring an item).
    bool appendEntry(const QVariantMap &entry);
    // Puts an entry back where it was: before the first entry named
    // beforeName when there is one, else at the position (the end when it
    // is negative or past the end).
    bool insertEntry(const QVariantMap &entry, int index, const QString &beforeName = QString());
    // Removes the entry at the position. False when there is none.
    bool removeAt(int index);
    // Removes the first entry with the name that resolves to the path (an
    // empty path: the first with the name that does not resolve).
    bool remove(const QString &name, const QString &path);
    // Removes every entry the predicate picks, in one rewrite. The number
    // removed, or -1 when the file could not be read or written.
    int removeIf(const std::function<bool(const LoginItemEntry &)> &predicate);

private:
    struct Document;
    bool load(Document *document, bool forWriting) const;
    bool save(const Document &document);

    QString m_filePath;
    mutable QMutex m_lock;
};

#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// Edits the ignore lists and extension filters in the user defaults. Every
// change is written to disk at once. A list holds each path once and an
// extension filter each upper-case extension once.
class IgnoreListStore
{
public:
    explicit IgnoreListStore(UserDefaults &defaults);
    // On the standard user defaults.
    IgnoreListStore();

    QStringList paths(const QString &listKey) const;
    // Appends each path the list lacks, in the given order. Returns those appended.
    QStringList addPaths(const QString &listKey, const QStringList &paths);
    // False when the list does not hold the path.
    bool removePath(const QString &listKey, const QString &path);

    QStringList extensions(const QString &extensionKey) const;
    // The extensions of the file names, upper-cased; names without one add
    // nothing. Returns the extensions that were new, in order.
    QStringList addExtensionsOfFiles(const QString &extensionKey, const QStringList &files);
    bool removeExtension(const QString &extensionKey, const QString &extension);
    // Stores the filter as it now stands (after chips were removed).
    void setExtensions(const QString &extensionKey, const QStringList &extensions);

    bool ignoreSystemApp() const;
    void setIgnoreSystemApp(bool ignore);

    // Empties the list of the page row, its extension filter when it has one,
    // and for the Uninstaller list the system-applications switch.
    void reset(int row);
    // Empties all seven lists and the three extension filters, and switches
    // the system-applications switch off.
    void resetAll();

    // A result pane leaves an item out of later scans: adds the path and tells
    // whoever shows the list ("<list key>Update"). False when it was listed.
    bool addFromResultPane(const QString &listKey, const QString &path);

    // The file name's extension, upper-cased; empty when it has none
    // (".profile" has none).
    static QString extensionOf(const QString &path);

private:
    void store(const QString &key, const QStringList &values);

    UserDefaults &m_defaults;
};

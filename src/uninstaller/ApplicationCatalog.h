#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>

// Finding application bundles on disk: the catalog walk that stands in for
// the desktop's application index, the plain fallback walk, and what a
// bundle's Info.plist or a ".desktop" entry says. No walk here ever follows a
// symbolic link, enters a bundle or enters a hidden folder.
class ApplicationCatalog
{
public:
    struct Entry
    {
        QString path;
        // The file name without ".app".
        QString displayName;
        // "CFBundleIdentifier"; empty when Info.plist has none.
        QString bundleID;
    };

    // How far a catalog walk goes: folders it never enters (full paths), a
    // stop flag it polls at every entry, and the most folders it lists, so
    // that a home of millions of files cannot hold the search for long.
    struct Bounds
    {
        QStringList skipped;
        const std::atomic<bool> *stop = nullptr;
        int maxFolders = 200000;
    };

    // The applications below the folders: folders named "*.app" that hold
    // Contents/Info.plist, found on the parallel walk (InventoryWalk). Sorted
    // by display name (ignoring case), then path, each path once; what was
    // found before a stop or the folder cap is kept.
    static QList<Entry> findApplications(const QStringList &folders, const Bounds &bounds);
    static QList<Entry> findApplications(const QStringList &folders);
    // The folders a search of the whole home leaves out: its Library and its
    // Trash (hidden folders are never entered anyway).
    static QStringList homeSkipped(const QString &home);
    // The fallback walk: every "*.app" folder below the root, depth-first,
    // last folder first, in listing order.
    static QStringList walkApplications(const QString &root);

    // Contents/Info.plist of the bundle as a dictionary; empty when unreadable.
    static QVariantMap infoDictionary(const QString &bundlePath);
    // The ".app" bundle that the "Exec" program of a ".desktop" entry lies in;
    // empty when the entry cannot be read or the program lies in none.
    static QString applicationOfDesktopEntry(const QString &desktopPath);
    // The program of an "Exec" value: its first word, quotes removed.
    static QString execProgram(const QString &exec);
};

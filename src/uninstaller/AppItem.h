#pragma once

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "uninstaller/SubAppFileObj.h"

class AppItem;
class DataSource;
using AppItemPtr = std::shared_ptr<AppItem>;
using AppItemList = QList<AppItemPtr>;

// One installed application (or add-on) with its leftover rows. Held through
// AppItemPtr: the engine's lists, the panes and the clean lines share them.
//
// Threads: the inventory fills an item on a worker before publishing it. A
// later size pass writes size and isSizeLoading while the list reads them
// (atomics). The row list is replaced and read under the item's own lock, so
// a pane never reads a list the removal is editing; rows are shared pointers.
//
// Comparisons return -1 when this item sorts first, 0 when equal, 1 after;
// sort with ItemSort.
class AppItem
{
public:
    enum CheckState : qint64 { None = 0, Some = 1, All = 2 };

    AppItem() = default;
    AppItem(const AppItem &) = delete;
    AppItem &operator=(const AppItem &) = delete;

    static AppItemPtr create() { return std::make_shared<AppItem>(); }

    // The text getters never give a null string: unset reads as "".
    QString name() const { return nonNull(m_name); }
    void setName(const QString &name) { m_name = name; }
    QString path() const { return nonNull(m_path); }
    void setPath(const QString &path) { m_path = path; }
    QString bundleID() const { return nonNull(m_bundleID); }
    void setBundleID(const QString &bundleID) { m_bundleID = bundleID; }
    // "CFBundleExecutable", or the display name for catalog results; the key
    // word of leftover discovery.
    QString executableString() const { return nonNull(m_executableString); }
    void setExecutableString(const QString &text) { m_executableString = text; }

    // The name without the extension of the item's path (".app"), taken off
    // once; without a path, the name up to its last dot.
    QString nameWithoutExtension() const;

    // Icon name or path.
    QString image() const { return m_image; }
    void setImage(const QString &image) { m_image = image; }

    bool isSystemApp() const { return m_isSystemApp; }
    void setIsSystemApp(bool system) { m_isSystemApp = system; }

    // The stored check state (CheckState); see checkStatus() for the derived one.
    qint64 isSelected() const { return m_isSelected.load(); }
    void setIsSelected(qint64 state) { m_isSelected.store(state); }

    // Bundle bytes; 0 until measured.
    qint64 size() const { return m_size.load(); }
    void setSize(qint64 size) { m_size.store(size); }
    bool isSizeLoading() const { return m_isSizeLoading.load(); }
    void setIsSizeLoading(bool loading) { m_isSizeLoading.store(loading); }

    // Whether leftover discovery has run (the row list exists, maybe empty).
    bool hasFileDatas() const;
    // A snapshot of the rows; empty when there are none or no list yet.
    SubAppFileObjList fileDatas() const;
    void setFileDatas(const SubAppFileObjList &rows);
    // No row list any more: leftover discovery runs again when asked.
    void forgetFileDatas();
    // Takes these rows out of the list (by identity).
    void removeFileDatas(const SubAppFileObjList &rows);

    // The alias file the application was given through; empty otherwise.
    QString aliasPath() const { return m_aliasPath; }
    void setAliasPath(const QString &path) { m_aliasPath = path; }

    bool chromExtension() const { return m_chromExtension; }
    void setChromExtension(bool chrome) { m_chromExtension = chrome; }

    // Without a row list: isSelected. Otherwise 0 when no row is checked
    // (also for an empty list), 2 when all are, 1 in between.
    qint64 checkStatus() const;
    // Checks or unchecks every row (when there is a list), then stores 2 or 0.
    void setItemEnable(bool enable);
    // Measures the bundle (CommonFunction::directorySize) on the calling
    // worker; the bundle row, when it leads the rows, gets the same size.
    void startLoadSize();

    // Under the current sort choice of SettingModel: 0 size (larger first),
    // 2 check state (higher first), others name ignoring case (A first);
    // direction 1 reverses each.
    int compareWithSort(const AppItem &other) const;
    int compareWithSort(const AppItem &other, const DataSource &source) const;

private:
    static QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

    QString m_name;
    QString m_image;
    QString m_path;
    QString m_bundleID;
    bool m_isSystemApp = false;
    std::atomic<qint64> m_isSelected{None};
    QString m_executableString;
    std::atomic<qint64> m_size{0};
    mutable QMutex m_rowsLock;
    std::optional<SubAppFileObjList> m_fileDatas;
    QString m_aliasPath;
    std::atomic<bool> m_isSizeLoading{false};
    bool m_chromExtension = false;
};

Q_DECLARE_METATYPE(AppItemPtr)
Q_DECLARE_METATYPE(AppItemList)

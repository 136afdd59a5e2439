#pragma once

#include <QDir>
#include <QFileInfo>

#include "UninstallerTestHome.h"
#include "platform/FileRemover.h"
#include "uninstaller/UninstallApp.h"

// A temporary home with a Trash, for the Trash watcher's engine.
namespace TrashWatcherHome {

inline QString trash()
{
    return FileRemover::trashPath();
}

// A bundle thrown into the Trash.
inline QString trashBundle(const QString &name, const QString &bundleID, const QString &executable = QString(), bool withInfo = true)
{
    return UninstallerTestHome::makeBundle(trash() + "/" + name + ".app", bundleID, executable, 2000, withInfo);
}

// A bundle made elsewhere and then moved into the Trash in one step, as a
// watcher that runs meanwhile would see it arrive.
inline QString throwIntoTrash(const QString &name, const QString &bundleID, const QString &executable = QString())
{
    const QString staging = UninstallerTestHome::home() + "/staging/" + name + ".app";
    UninstallerTestHome::makeBundle(staging, bundleID, executable);
    const QString path = trash() + "/" + name + ".app";
    EXPECT_TRUE(QDir().rename(staging, path));
    return path;
}

inline QString library(const QString &relative)
{
    return UninstallerTestHome::home() + "/Library/" + relative;
}

// A Dock entry of the "persistent-apps" list.
inline QVariantMap dockTile(const QString &bundleID)
{
    return QVariantMap{{"tile-data", QVariantMap{{"bundle-identifier", bundleID}}}};
}

// A launch agent in the home's LaunchAgents folder.
inline QString writeAgent(const QString &fileName, const QString &label, const QString &program)
{
    const QString path = library("LaunchAgents/") + fileName;
    QVariantMap agent{{"Label", label}};
    if (!program.isEmpty())
        agent.insert("Program", program);
    EXPECT_TRUE(PlistCodec::writeFile(path, agent, false));
    return path;
}

inline QStringList rowPaths(const SubAppFileObjList &rows)
{
    QStringList out;
    for (const SubAppFileObjPtr &row : rows)
        out.append(row->path());
    return out;
}

// Sorted: records come in the Trash's listing order.
inline QStringList recordNames(const AppItemList &records)
{
    QStringList out;
    for (const AppItemPtr &record : records)
        out.append(record->name());
    out.sort();
    return out;
}

class Fixture : public UninstallerTestHome::Fixture
{
protected:
    void SetUp() override
    {
        UninstallerTestHome::Fixture::SetUp();
        QDir().mkpath(trash());
        QDir().mkpath(library("LaunchAgents"));
        QDir().mkpath(library("Application Support"));
        QDir().mkpath(library("Caches"));
        QDir().mkpath(library("Preferences"));
    }

    void TearDown() override
    {
        FileRemover::setInstance(nullptr);
        UninstallerTestHome::Fixture::TearDown();
    }
};

} // namespace TrashWatcherHome

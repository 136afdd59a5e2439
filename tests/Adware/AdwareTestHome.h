#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

#include "Adware/AdwareInventory.h"
#include "Adware/AdwareScanner.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/UninstallerTestHome.h"

// A fake home with browser profiles, launch folders and applications for the
// adware engine, an enciphered definition list written at test time and an
// inventory that is already complete.
namespace AdwareTestHome {

using UninstallerTestHome::home;
using UninstallerTestHome::systemRoot;
using UninstallerTestHome::waitFor;

inline QString chromeProfile()
{
    return SearchApplications::chromeProfileFolder();
}

inline QString firefoxProfiles()
{
    return SearchApplications::firefoxProfilesFolder();
}

inline QString userAgents()
{
    return home() + QStringLiteral("/Library/LaunchAgents");
}

// Writes the records as the bundled list is made: a keyed archive with the
// records under "Adware", enciphered under the shipped key pair 2.
inline void writeDefinitions(const QString &path, const QVariantList &records)
{
    const QByteArray archive = KeyedArchive::encode(QVariantMap{{QStringLiteral("Adware"), records}});
    const CipherKeys::Pair pair = CipherKeys::pair(2);
    TestFiles::write(path, DataAES::AES128Operation(archive, DataAES::Encrypt, pair.key, pair.iv));
}

inline void writeJson(const QString &path, const QJsonObject &object)
{
    TestFiles::write(path, QJsonDocument(object).toJson());
}

// A launch file with the label and, when given, the program or arguments.
inline QString writeAgent(const QString &path, const QString &label, const QVariant &program = QVariant(),
    const QVariantList &arguments = QVariantList(), bool binary = false)
{
    QVariantMap agent;
    if (!label.isEmpty())
        agent.insert(QStringLiteral("Label"), label);
    if (program.isValid())
        agent.insert(QStringLiteral("Program"), program);
    if (!arguments.isEmpty())
        agent.insert(QStringLiteral("ProgramArguments"), arguments);
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    EXPECT_TRUE(PlistCodec::writeFile(path, agent, binary));
    return path;
}

// An application bundle with Contents/Info.plist and its executable.
inline QString makeBundle(const QString &path, const QString &bundleID)
{
    return UninstallerTestHome::makeBundle(path, bundleID, QString(), 500);
}

// A definition record: the name and the given lists.
inline QVariantMap record(const QString &name, const QVariantMap &lists = QVariantMap())
{
    QVariantMap result = lists;
    result.insert(QStringLiteral("name"), name);
    return result;
}

inline void ignore(const QStringList &paths)
{
    UserDefaults::standard().setValue(AdwareScanner::ignoreListKey(), paths);
}

// An inventory under the test's control: complete from the start unless told
// otherwise, with hooks to see how it is asked.
class TestInventory : public AdwareInventory
{
public:
    void searchApplications(const QStringList &roots) override
    {
        searchedRoots.append(roots);
        ++searches;
    }
    bool done() const override
    {
        ++looks;
        return isDone.load();
    }
    AppItemList allApplications() const override
    {
        ++reads;
        if (onRead)
            onRead(reads);
        return applications;
    }

    // The bundles of the folders, as the catalog finds them.
    void addFrom(const QStringList &folders)
    {
        for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications(folders)) {
            AppItemPtr item = AppItem::create();
            item->setPath(entry.path);
            item->setName(entry.path.section(QLatin1Char('/'), -1));
            item->setBundleID(entry.bundleID);
            applications.append(item);
        }
    }

    AppItemList applications;
    std::atomic<bool> isDone{true};
    QStringList searchedRoots;
    int searches = 0;
    mutable std::atomic<int> looks{0};
    mutable int reads = 0;
    std::function<void(int)> onRead;
};

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::processEvents();
        QDir().mkpath(systemRoot() + QStringLiteral("/Applications"));
        QDir().mkpath(systemRoot() + QStringLiteral("/Library"));
        SystemRoot::setOverride(systemRoot());
        scanner.setInventory(&inventory);
        scanner.setDefinitionPath(definitionPath());
        NotificationCenter::defaultCenter().addObserver(&m_observer, AdwareScanner::progressNotification(),
            [this](const Notification &note) { progress.append(note.object.toString()); });
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        SystemRoot::setOverride(QString());
    }

    QString definitionPath() const { return home() + QStringLiteral("/adware.plist"); }
    void useDefinitions(const QVariantList &records) { writeDefinitions(definitionPath(), records); }

    QString applications() const { return systemRoot() + QStringLiteral("/Applications"); }
    // A bundle in "/Applications", put into the inventory.
    QString installApp(const QString &name, const QString &bundleID = QStringLiteral("com.example.app"))
    {
        const QString path = makeBundle(applications() + QLatin1Char('/') + name, bundleID);
        AppItemPtr item = AppItem::create();
        item->setPath(path);
        item->setName(name);
        item->setBundleID(bundleID);
        inventory.applications.append(item);
        return path;
    }

    static QStringList pathsOf(const AdwareList &findings)
    {
        QStringList paths;
        for (const AdwarePtr &finding : findings)
            paths.append(finding->path());
        return paths;
    }
    static QStringList namesOf(const AdwareList &findings)
    {
        QStringList names;
        for (const AdwarePtr &finding : findings)
            names.append(finding->name());
        return names;
    }

    void drain() { QCoreApplication::processEvents(); }

    TestInventory inventory;
    AdwareScanner scanner;
    QStringList progress;

private:
    QObject m_observer;
};

} // namespace AdwareTestHome

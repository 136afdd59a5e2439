#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "UninstallerTestHome.h"

// Browser folders and add-on bundles in the temporary home for the
// extensions instance of the uninstaller engine.
namespace ExtensionTestHome {

inline QString chromeProfile()
{
    return SearchApplications::chromeProfileFolder();
}

// A Firefox profile folder of that name, made when missing.
inline QString firefoxProfile(const QString &name)
{
    const QString path = SearchApplications::firefoxProfilesFolder() + "/" + name;
    QDir().mkpath(path);
    return path;
}

inline QStringList namesOf(const AppItemList &items)
{
    QStringList names;
    for (const AppItemPtr &item : items)
        names.append(item->name());
    return names;
}

inline void writeJson(const QString &path, const QJsonObject &object)
{
    TestFiles::write(path, QJsonDocument(object).toJson());
}

// A Chrome settings entry with a manifest name and icons map (none when null).
inline QJsonObject chromeEntry(const QString &name, const QJsonObject &icons = QJsonObject(), bool withIcons = false)
{
    QJsonObject manifest{{"name", name}};
    if (withIcons)
        manifest.insert("icons", icons);
    return QJsonObject{{"manifest", manifest}, {"state", 1}};
}

inline QJsonObject chromeDocument(const QJsonObject &settings)
{
    return QJsonObject{{"extensions", QJsonObject{{"settings", settings}, {"ui", QJsonObject{{"developer_mode", false}}}}},
        {"profile", QJsonObject{{"name", "Person 1"}, {"exit_type", "Normal"}}}, {"big", 9007199254740993LL}};
}

// A bundle with Contents/Info.plist and a small payload.
inline QString bundle(const QString &path, const QString &bundleID)
{
    return UninstallerTestHome::makeBundle(path, bundleID, QString(), 300);
}

class Fixture : public UninstallerTestHome::Fixture
{
protected:
    void SetUp() override
    {
        UninstallerTestHome::Fixture::SetUp();
        extensions = std::make_unique<SearchApplications>(QStringLiteral("SAVEPATH2"), true);
    }

    std::unique_ptr<SearchApplications> extensions;
};

} // namespace ExtensionTestHome

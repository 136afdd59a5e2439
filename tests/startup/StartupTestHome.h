#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QVariantMap>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/AliasRecord.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "startup/StartupFunction.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// Fixtures for the startup item engine: applications with a bundle
// identifier, the two login-item lists and launch agents below the test home.
namespace StartupTestHome {

inline QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

inline void reset()
{
    QCoreApplication::processEvents();
    UserDefaults::standard().clear();
    UserDefaults::standard().synchronize();
    QDir(home("Library")).removeRecursively();
    QDir(home("Applications")).removeRecursively();
    StartupFunction::shareStartupFunction()->setData({});
}

// An application bundle; without an identifier it has no Info.plist.
inline QString app(const QString &name, const QString &identifier = QString())
{
    const QString path = home("Applications/" + name + ".app");
    QDir().mkpath(path + "/Contents/MacOS");
    if (!identifier.isEmpty())
        PlistCodec::writeFile(path + "/Contents/Info.plist", QVariantMap{{"CFBundleIdentifier", identifier}}, false);
    return path;
}

// A loginitems-file entry with a key of its own that must survive.
inline QVariantMap loginEntry(const QString &name, const QString &path)
{
    return QVariantMap{{"Name", name}, {"Alias", AliasRecord::encode(path)}, {"CustomItemProperties", QVariantMap{{"hide", true}}}};
}

inline void writeLoginItems(const QVariantList &entries, bool binary = true)
{
    QDir().mkpath(home("Library/Preferences"));
    const QVariantMap root{{"SessionItems", QVariantMap{{"CustomListItems", entries}, {"Controller", "CustomListItems"}}}, {"Version", 1}};
    ASSERT_TRUE(PlistCodec::writeFile(StartupFunction::loginItemsPath(), root, binary));
}

inline QVariantList loginItems()
{
    return PlistCodec::fromFile(StartupFunction::loginItemsPath()).toMap().value("SessionItems").toMap().value("CustomListItems").toList();
}

inline void writeLoginWindow(const QVariantList &entries, bool binary = true)
{
    QDir().mkpath(home("Library/Preferences"));
    ASSERT_TRUE(PlistCodec::writeFile(
        StartupFunction::loginWindowPath(), QVariantMap{{"AutoLaunchedApplicationDictionary", entries}, {"Other", "kept"}}, binary));
}

inline QVariantList loginWindowItems()
{
    return PlistCodec::fromFile(StartupFunction::loginWindowPath()).toMap().value("AutoLaunchedApplicationDictionary").toList();
}

inline QString agent(const QString &fileName, const QVariantMap &dictionary, bool binary = false)
{
    const QString path = StartupFunction::launchAgentsPath() + "/" + fileName;
    QDir().mkpath(StartupFunction::launchAgentsPath());
    EXPECT_TRUE(PlistCodec::writeFile(path, dictionary, binary));
    return path;
}

// A binary launch agent as another program wrote it, its keys in its own
// order ("RunAtLoad", "Label", "ProgramArguments", "KeepAlive"), which an
// encoder of sorted dictionaries never gives back. Its program is
// "/opt/example/player".
inline QByteArray foreignBinaryAgent()
{
    return QByteArray::fromHex(
        "62706c6973743030d4010203040506070a5952756e41744c6f6164554c6162656c5f101050726f6772616d417267756d656e7473594b656570416c6976650"
        "95f10126f72672e6578616d706c652e706c61796572a208095f10132f6f70742f6578616d706c652f706c61796572572d2d71756965740808111b21343e3f"
        "54576d750000000000000101000000000000000b00000000000000000000000000000076");
}

inline QVariantMap readPlist(const QString &path)
{
    return PlistCodec::fromFile(path).toMap();
}

inline QVariantList records()
{
    return UserDefaults::standard().arrayForKey(StartupFunction::kDisableItemKey);
}

inline void useSystemVersion(const QString &version)
{
    UserDefaults::standard().setValue("MoravelSystemVersion", version);
}

inline StartObjectPtr find(const StartObjectList &items, const QString &name)
{
    for (const StartObjectPtr &item : items) {
        if (item->name() == name)
            return item;
    }
    return nullptr;
}

inline QStringList names(const StartObjectList &items)
{
    QStringList out;
    for (const StartObjectPtr &item : items)
        out << item->name();
    return out;
}

// What the console log (standard error) received while it lived, through a
// pipe (so a file-size limit in force does not cut it).
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        m_read = fds[0];
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
    }
    ~ConsoleCapture()
    {
        text();
        if (m_read >= 0)
            ::close(m_read);
    }
    QString text()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            char buffer[4096];
            ssize_t n = 0;
            while (m_read >= 0 && (n = ::read(m_read, buffer, sizeof buffer)) > 0)
                m_text.append(buffer, int(n));
        }
        return QString::fromUtf8(m_text);
    }

private:
    int m_saved = -1;
    int m_read = -1;
    QByteArray m_text;
};

} // namespace StartupTestHome

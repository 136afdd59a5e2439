#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QThread>
#include <QVariantMap>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include "Itunes/ItunesScanner.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// Fixtures for the iTunes junk engine: its roots below the test home, backup
// folders with an Info.plist, application archives made with minizip at test
// time, and a capture of the console log.
namespace ItunesTestHome {

inline QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

inline const QString kBackups = "Library/Application Support/MobileSync/Backup";
inline const QString kApps = "Music/iTunes/iTunes Media/Mobile Applications";
inline const QString kUpdates = "Library/iTunes";
inline const QString kDownloads = "Music/iTunes/iTunes Media/Downloads";
inline const QString kArtwork = "Music/iTunes/Album Artwork/Cache";

// Starts every test from empty roots, an empty icon cache and empty defaults.
inline void reset()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    UserDefaults::standard().clear();
    UserDefaults::standard().synchronize();
    for (const char *name : {"Library", "Music", "outside"})
        QDir(home(name)).removeRecursively();
    QDir(ItunesScanner::iconCacheFolder()).removeRecursively();
}

inline QString file(const QString &relative, const QByteArray &content = "x")
{
    TestFiles::write(home(relative), content);
    return home(relative);
}

inline QString folder(const QString &relative)
{
    QDir().mkpath(home(relative));
    return home(relative);
}

// A backup folder; a null info map leaves out its Info.plist.
inline QString backup(const QString &name, const QVariantMap &info, const QByteArray &payload = QByteArray(5000, 'b'))
{
    const QString path = folder(kBackups + "/" + name);
    if (!info.isEmpty())
        TestFiles::write(path + "/Info.plist", PlistCodec::toXml(info));
    TestFiles::write(path + "/Manifest.db", payload);
    // Birth and change times follow creation order, a few milliseconds apart.
    QThread::msleep(15);
    return path;
}

inline QVariantMap device(const QString &name, const QString &productType, const QString &productName = QString())
{
    QVariantMap info{{"Device Name", name}, {"Product Type", productType}};
    if (!productName.isNull())
        info.insert("Product Name", productName);
    return info;
}

struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    // Unix mode in the high half of the external attributes.
    quint32 mode = 0100644;
};

inline void writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QDir().mkpath(path.section('/', 0, -2));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info{};
        info.external_fa = uLong(entry.mode) << 16;
        // Made on Unix (3), so the mode counts.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0, -MAX_WBITS,
                      8, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0, 0),
            ZIP_OK);
        if (!entry.data.isEmpty())
            zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// A 1 x 1 PNG; `tag` goes into a text chunk so images can be told apart.
inline QByteArray png(const QByteArray &tag = "icon")
{
    QByteArray bytes
        = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
    // Appended after IEND: readers stop at IEND, the bytes still differ.
    return bytes + tag;
}

inline QByteArray infoPlist(const QVariantMap &info)
{
    return PlistCodec::toXml(info);
}

inline QByteArray genericIcon()
{
    QFile file(":/itunes/iosapp_icon_new.png");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString cachedIcon(const QString &archive)
{
    return ItunesScanner::cachedIconPath(archive, ItunesScanner::iconCacheFolder());
}

// Every name in the icon cache.
inline QStringList cacheListing()
{
    return QDir(ItunesScanner::iconCacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

inline bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 5) {
        QCoreApplication::processEvents();
        if (condition())
            return true;
        QThread::msleep(5);
    }
    return condition();
}

// What the console log (standard error) received while it lived.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_path = TestEnvironment::root() + "/console-capture.log";
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~ConsoleCapture() { restore(); }
    QString text()
    {
        restore();
        return QString::fromUtf8(TestFiles::read(m_path));
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    QString m_path;
};

} // namespace ItunesTestHome

/*
 * Writes a bundle with a fixed, repeatable layout and inspects what is left of it later. The
 * executable's name is derived from the bundle's path each time, so make(), executableOf() and
 * looksWhole() agree without stored state. filesIn() on a freshly made bundle gives the number
 * asked for, provided that was at least two.
 */
#include "support/LargeBundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "platform/PlistCodec.h"
#include "support/TestFiles.h"

QString LargeBundle::make(const QString &path, const QString &identifier, int files)
{
    const QString name = QFileInfo(path).completeBaseName();
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    EXPECT_TRUE(PlistCodec::writeFile(path + QStringLiteral("/Contents/Info.plist"),
        QVariantMap{{QStringLiteral("CFBundleIdentifier"), identifier}, {QStringLiteral("CFBundleExecutable"), name}}, false));
    TestFiles::write(executableOf(path), QByteArray(4096, 'e'));
    // Two files are the property list and the executable.
    for (int i = 0; i < files - 2; ++i) {
        // File 3 lands in chunk3 under Frameworks with 103 bytes, file 4 in locale4/images with
        // 104. The running number in the name keeps files from colliding.
        const QString folder = i % 3 == 0 ? QStringLiteral("Frameworks/Core.framework/Versions/A/Resources/chunk%1").arg(i % 7)
                                          : QStringLiteral("Resources/locale%1/images").arg(i % 11);
        TestFiles::write(QStringLiteral("%1/Contents/%2/file%3").arg(path, folder).arg(i), QByteArray(100 + i % 50, 'r'));
    }
    return path;
}

QString LargeBundle::executableOf(const QString &path)
{
    return path + QStringLiteral("/Contents/MacOS/") + QFileInfo(path).completeBaseName();
}

bool LargeBundle::looksWhole(const QString &path)
{
    const QFileInfo info(path + QStringLiteral("/Contents/Info.plist"));
    // isFile() follows links, so a link to a regular file has to be ruled out separately.
    return info.isFile() && !info.isSymLink() && QFileInfo::exists(executableOf(path));
}

int LargeBundle::filesIn(const QString &path)
{
    int count = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

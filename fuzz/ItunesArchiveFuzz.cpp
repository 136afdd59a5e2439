// Application archives and backup property lists from the user's disk: the
// bytes become an archive whose icon is taken out, every entry of it is read,
// and the same bytes serve as a backup's and an application's Info.plist.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "Itunes/ItunesScanner.h"
#include "platform/ZipArchiveReader.h"

namespace {
void writeBytes(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static ItunesScanner scanner;
    const QString archive = root.path() + QStringLiteral("/input.ipa");
    const QString cache = root.path() + QStringLiteral("/cache");
    const QString backup = root.path() + QStringLiteral("/backup");
    QDir().mkpath(cache);
    QDir().mkpath(backup);

    writeBytes(archive, data, size);
    {
        ZipArchiveReader reader(archive);
        for (const ZipArchiveReader::Entry &entry : reader.entries())
            reader.read(entry.name);
    }
    ScaneOuputObjectPtr item = ScaneOuputObject::create();
    item->setPath(archive);
    scanner.getOutImage(item, cache);
    // Every input takes the whole road: no cached icon carries over.
    QDir(cache).removeRecursively();

    writeBytes(backup + QStringLiteral("/Info.plist"), data, size);
    scanner.getBackUpFileName(backup);
    scanner.searchIconWithPlist(backup);
    return 0;
}

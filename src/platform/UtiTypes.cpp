#include "platform/UtiTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <sys/stat.h>

#include "platform/FileName.h"
#include "platform/OutsideFile.h"

namespace {
// As much of the start as the MIME database looks at.
constexpr qint64 kContentBytes = 16 * 1024;
} // namespace

bool UtiTypes::isApplication(const QString &path)
{
    const QFileInfo info(path);
    return isApplicationName(info.fileName()) && info.isDir();
}

bool UtiTypes::isImage(const QString &path)
{
    // The content is looked at through the outside-file reader: the MIME
    // database would open the path itself, blocking on a pipe swapped in.
    if (!OutsideFile::isRegularFile(path))
        return false;
    const OutsideFile::Result head = OutsideFile::head(path, kContentBytes);
    if (!head.ok)
        return false;
    const QMimeDatabase database;
    return database.mimeTypeForFileNameAndData(FileName::display(path), head.bytes).name().startsWith(QStringLiteral("image/"));
}

bool UtiTypes::isApplicationName(const QString &name)
{
    return name.size() > 4 && name.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive);
}

bool UtiTypes::isPackageName(const QString &name)
{
    // Folder kinds the desktop presents as single documents or bundles.
    static const QSet<QString> extensions{QStringLiteral("app"), QStringLiteral("appex"), QStringLiteral("aplibrary"),
        QStringLiteral("bundle"), QStringLiteral("component"), QStringLiteral("docktileplugin"), QStringLiteral("framework"),
        QStringLiteral("kext"), QStringLiteral("mdimporter"), QStringLiteral("mpkg"), QStringLiteral("photolibrary"),
        QStringLiteral("photoslibrary"), QStringLiteral("pkg"), QStringLiteral("platform"), QStringLiteral("plugin"),
        QStringLiteral("prefpane"), QStringLiteral("qlgenerator"), QStringLiteral("rtfd"), QStringLiteral("saver"),
        QStringLiteral("sparsebundle"), QStringLiteral("theme"), QStringLiteral("wdgt"), QStringLiteral("xpc")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that begins with its only dot has no extension.
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    return extensions.contains(name.mid(dot + 1).toLower());
}

bool UtiTypes::isPackage(const QString &path)
{
    struct stat st;
    if (::lstat(FileName::encode(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return isPackageName(slash < 0 ? path : path.mid(slash + 1));
}

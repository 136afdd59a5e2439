// Times the alias finder's scan of a generated tree against
// `rmlint --types=badlinks` over the same tree, checks that both report the
// same broken links, and prints the ratio of times (engine / rmlint).
// rmlint comes from the Debian package of that name; when it is missing the
// bench says so and installs it with apt-get.
//
//   alias_walk_bench [folders] [files per folder]
//
// The default tree has 100 x 100 folders of 20 entries (200,000 entries in
// about 10,000 folders): mostly small files, a broken and a working link in
// every fourth folder and an alias file in every twentieth. No packages, no
// dot-names and no Library folder at its top.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "alias-shredder/AliasHelper.h"
#include "platform/AliasFile.h"
#include "platform/RealHome.h"

namespace {

bool writeFile(const QByteArray &path, int size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const QByteArray bytes(4096, 'x');
    const bool ok = size == 0 || ::write(fd, bytes.constData(), size_t(size)) == size;
    ::close(fd);
    return ok;
}

// The broken links made, or an empty set with *ok false on failure.
QSet<QString> buildTree(const QString &top, int width, int files, bool *ok)
{
    QSet<QString> broken;
    *ok = false;
    for (int a = 0; a < width; ++a) {
        for (int b = 0; b < width; ++b) {
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(top).arg(a).arg(b);
            if (!QDir().mkpath(folder))
                return {};
            const QByteArray prefix = QFile::encodeName(folder) + '/';
            const int index = a * width + b;
            int made = 0;
            if (index % 4 == 0) {
                const QByteArray link = prefix + "broken";
                if (::symlink((prefix + "missing").constData(), link.constData()) != 0)
                    return {};
                broken.insert(QFile::decodeName(link));
                if (::symlink((prefix + "f" + QByteArray::number(files - 1)).constData(), (prefix + "working").constData()) != 0)
                    return {};
                made += 2;
            }
            if (index % 20 == 0) {
                if (!AliasFile::write(folder + QStringLiteral("/alias"), top))
                    return {};
                ++made;
            }
            for (int i = made; i < files; ++i) {
                if (!writeFile(prefix + 'f' + QByteArray::number(i), (i * 37) % 2000))
                    return {};
            }
        }
    }
    *ok = true;
    return broken;
}

bool ensureRmlint()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("rmlint")).isEmpty())
        return true;
    std::printf("rmlint is missing: installing the Debian package rmlint with apt-get\n");
    std::fflush(stdout);
    return QProcess::execute(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("rmlint")}) == 0
        && !QStandardPaths::findExecutable(QStringLiteral("rmlint")).isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int width = argc > 1 ? atoi(argv[1]) : 100;
    const int files = argc > 2 ? atoi(argv[2]) : 20;
    if (!ensureRmlint()) {
        std::fprintf(stderr, "rmlint could not be installed\n");
        return 1;
    }

    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    RealHome::setOverride(root.path() + QStringLiteral("/home"));
    const QString top = root.path() + QStringLiteral("/home/Tree");
    bool ok = false;
    const QSet<QString> made = buildTree(top, width, files, &ok);
    if (!ok) {
        std::fprintf(stderr, "cannot build the tree\n");
        return 1;
    }
    std::printf("%d folders, %d entries, %lld broken links\n", width * width, width * width * files, static_cast<long long>(made.size()));

    // Warm the cache for both.
    AliasHelper &helper = *AliasHelper::shareAliasHelper();
    helper.startSearch({top});

    QElapsedTimer timer;
    timer.start();
    helper.startSearch({top});
    const double oursSeconds = timer.nsecsElapsed() / 1e9;
    QSet<QString> ours;
    for (const AliasObjPtr &entry : helper.alias(true))
        ours.insert(entry->path());

    const QString report = root.path() + QStringLiteral("/rmlint.json");
    const QStringList rmlintArgs = {QStringLiteral("--types=badlinks"), QStringLiteral("-o"), QStringLiteral("json:") + report, top};
    QProcess::execute(QStringLiteral("rmlint"), rmlintArgs);
    timer.restart();
    QProcess::execute(QStringLiteral("rmlint"), rmlintArgs);
    const double theirsSeconds = timer.nsecsElapsed() / 1e9;

    QSet<QString> theirs;
    QFile file(report);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject object = value.toObject();
            if (object.value(QStringLiteral("type")).toString() == QStringLiteral("badlink"))
                theirs.insert(object.value(QStringLiteral("path")).toString());
        }
    }

    // Our broken list also holds broken alias files; compare the links.
    QSet<QString> oursLinks;
    for (const QString &path : ours) {
        if (QFileInfo(path).isSymLink())
            oursLinks.insert(path);
    }
    const bool agree = oursLinks == theirs && theirs == made;
    std::printf("moravel: %.3f s\nrmlint --types=badlinks: %.3f s\nratio moravel/rmlint: %.2f\n%s (%lld / %lld)\n", oursSeconds,
        theirsSeconds, oursSeconds / theirsSeconds, agree ? "both report the same broken links" : "MISMATCH",
        static_cast<long long>(oursLinks.size()), static_cast<long long>(theirs.size()));
    return agree ? 0 : 1;
}

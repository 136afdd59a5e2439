// Times the Smart select-by on one large duplicate group, in the shapes a
// large group takes on a disk:
//   siblings  the same name in as many folders (no copy is checked);
//   numbered  "name copy N" beside one original (every copy but one checked);
//   mixed     numbered folders and names with dots and other scripts.
//
//   select_by_bench [copies]
//
// 10,000 copies by default. Exits 0 when every shape answers within a second.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "duplicates/FileArray.h"
#include "support/BenchTimer.h"

namespace {

FileArrayPtr groupOf(const QStringList &paths)
{
    const FileArrayPtr group = FileArray::create();
    for (const QString &path : paths)
        group->addObject(DupFileInfo::create(path, 4096));
    return group;
}

QStringList shape(const QString &name, int copies)
{
    QStringList paths;
    for (int i = 0; i < copies; ++i) {
        if (name == QLatin1String("siblings"))
            paths << QStringLiteral("/home/ann/project/node_modules/pkg-%1/LICENSE").arg(i, 5, 36, QLatin1Char('x'));
        else if (name == QLatin1String("numbered"))
            paths << (i == 0 ? QStringLiteral("/home/ann/Pictures/IMG_0001.jpg")
                             : QStringLiteral("/home/ann/Pictures/IMG_0001 copy %1.jpg").arg(i));
        else
            paths << QStringLiteral("/home/ann/%1/%2/photo.v%3.jpg")
                         .arg(i % 3 == 0      ? QStringLiteral("Backup")
                                 : i % 3 == 1 ? QStringLiteral("Фото")
                                              : QStringLiteral(".cache"))
                         .arg(i)
                         .arg(i % 7);
    }
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? std::atoi(argv[1]) : 10000;
    bool quick = true;
    for (const QString name : {QStringLiteral("siblings"), QStringLiteral("numbered"), QStringLiteral("mixed")}) {
        const FileArrayPtr group = groupOf(shape(name, copies));
        const BenchTimer timer;
        group->setSelectWithType(FileArray::Smart);
        const double ms = timer.ms();
        std::printf("%-9s %d copies: %.0f ms, %d checked\n", qPrintable(name), copies, ms, group->checkCount());
        quick = quick && ms < 1000;
    }
    return quick ? 0 : 1;
}

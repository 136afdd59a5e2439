// Times the Smart select-by on one large duplicate group, in the shapes a
// large group takes on a disk:
//   siblings  the same name in as many folders (no copy is checked);
//   numbered  "name copy N" beside one original (every copy but one checked);
//   mixed     numbered folders and names with dots and other scripts;
//   twoletter folders named over the letters a and b, so that nearly every
//             name lies inside many others; the checks are compared with
//             the rule judging every pair, timed as the peer.
//
//   select_by_bench [copies]
//
// 10,000 copies by default. Exits 0 when every shape answers within a
// second and the two-letter checks agree with the pairwise rule.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

#include "duplicates/FileArray.h"
#include "support/BenchTimer.h"
#include "support/PairwiseCopyRule.h"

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
    QRandomGenerator random(91);
    for (int i = 0; i < copies; ++i) {
        if (name == QLatin1String("twoletter")) {
            QString path = QStringLiteral("/home/ann/Documents/Archive/2019");
            for (int d = random.bounded(6) + 1; d > 0; --d) {
                path += QLatin1Char('/');
                for (int letter = random.bounded(6) + 1; letter > 0; --letter)
                    path += QLatin1Char(random.bounded(2) ? 'a' : 'b');
            }
            paths << path + QStringLiteral("/IMG_0001.jpg");
        } else if (name == QLatin1String("siblings"))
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
    for (const QString &name :
        {QStringLiteral("siblings"), QStringLiteral("numbered"), QStringLiteral("mixed"), QStringLiteral("twoletter")}) {
        const QStringList paths = shape(name, copies);
        const FileArrayPtr group = groupOf(paths);
        const BenchTimer timer;
        group->setSelectWithType(FileArray::Smart);
        const double ms = timer.ms();
        std::printf("%-9s %d copies: %.0f ms, %d checked\n", qPrintable(name), copies, ms, group->checkCount());
        quick = quick && ms < 1000;
        if (name == QLatin1String("twoletter")) {
            const BenchTimer pairwise;
            const QList<bool> expected = PairwiseCopyRule::keepingOne(PairwiseCopyRule::checks(paths));
            const double peerMs = pairwise.ms();
            QList<bool> checks;
            for (const DupFileInfoPtr &copy : group->array())
                checks << copy->isCheck();
            const bool agree = checks == expected;
            std::printf("every pair judged: %.0f ms\nratio engine / pairwise: %.4f\n%s\n", peerMs, ms / peerMs,
                agree ? "checks agree" : "CHECKS DIFFER");
            quick = quick && agree;
        }
    }
    return quick ? 0 : 1;
}

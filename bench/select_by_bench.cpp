// Times the Smart select-by on one large duplicate group, in the shapes a
// large group takes on a disk:
//   siblings  the same name in as many folders (no copy is checked);
//   numbered  "name copy N" beside one original (every copy but one checked);
//   mixed     numbered folders and names with dots and other scripts;
//   twoletter folders named over the letters a and b, so that nearly every
//             name lies inside many others; the checks are compared with
//             the rule judging every pair, timed as the peer;
//   deep30    the same at 30 levels, names of three to eight letters;
//   limit     paths near the system's length limit (PATH_MAX 4096) in a
//             tree of deep folders named over the letters a and b.
// For deep30 and limit the peer is the rule judging every pair on a sample
// of the group, its time scaled to the group's count of pairs; the checks
// of the sample must agree. Peak memory is the process's growth during the
// run.
//
//   select_by_bench [copies]
//
// 10,000 copies by default. Exits 0 when the first five shapes answer
// within a second, the limit shape within five seconds and 300 MB, and
// every comparison agrees.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

#include "duplicates/FileArray.h"
#include "public/DerivedCopyRule.h"
#include "support/BenchMemory.h"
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

QString abName(QRandomGenerator &random, int shortest, int longest)
{
    QString name;
    for (int letter = random.bounded(shortest, longest + 1); letter > 0; --letter)
        name += QLatin1Char(random.bounded(2) ? 'a' : 'b');
    return name;
}

// A tree of folders named over a and b: each copy goes down a branch that
// shares its start with earlier copies, then its own way to `levels` or
// `letters`.
QStringList tree(int copies, int levels, int letters, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList paths;
    QString trunk = QStringLiteral("/home/ann/Documents/Archive/2019");
    for (int i = 0; i < copies; ++i) {
        QString path = trunk;
        if (i > 0) {
            // Somewhere along an earlier copy's folders.
            const QString &earlier = paths.at(random.bounded(i));
            path = earlier.left(
                earlier.indexOf(QLatin1Char('/'), random.bounded(trunk.size(), int(earlier.lastIndexOf(QLatin1Char('/'))) + 1)));
        }
        int depth = int(path.count(QLatin1Char('/')));
        while ((levels > 0 && depth < levels) || (letters > 0 && path.size() < letters - 20)) {
            path += QLatin1Char('/') + abName(random, 3, 8);
            ++depth;
        }
        paths << path + QStringLiteral("/IMG_0001.jpg");
    }
    return paths;
}

QStringList shape(const QString &name, int copies)
{
    if (name == QLatin1String("deep30"))
        return tree(copies, 30, 0, 30);
    if (name == QLatin1String("limit"))
        return tree(copies, 0, 4000, 4096);
    QStringList paths;
    QRandomGenerator random(91);
    for (int i = 0; i < copies; ++i) {
        if (name == QLatin1String("twoletter")) {
            QString path = QStringLiteral("/home/ann/Documents/Archive/2019");
            for (int d = random.bounded(6) + 1; d > 0; --d)
                path += QLatin1Char('/') + abName(random, 1, 6);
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

QList<bool> checksOf(const FileArrayPtr &group)
{
    QList<bool> checks;
    for (const DupFileInfoPtr &copy : group->array())
        checks << copy->isCheck();
    return checks;
}

// The rule judging every pair on `sample` copies spread over the group, its
// time scaled to the whole group's pairs; whether our checks of the sample agree.
bool againstPairs(const QStringList &paths, int sample, double ms)
{
    QStringList few;
    for (int i = 0; i < sample; ++i)
        few << paths.at(qsizetype(i) * paths.size() / sample);
    const BenchTimer pairwise;
    const QList<bool> expected = PairwiseCopyRule::checks(few);
    const double sampleMs = pairwise.ms();
    const double pairs = double(paths.size()) * double(paths.size() - 1) / 2;
    const double scaledMs = sampleMs * pairs / (double(sample) * (sample - 1) / 2);
    const bool agree = DerivedCopyRule::derivedCopies(few) == expected;
    std::printf("every pair judged: %d copies in %.0f ms, %.3g pairs at that pace %.0f s\nratio engine / pairwise: %.6f\n%s\n", sample,
        sampleMs, pairs, scaledMs / 1000, ms / scaledMs, agree ? "checks agree" : "CHECKS DIFFER");
    return agree;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? std::atoi(argv[1]) : 10000;
    bool quick = true;
    for (const QString &name : {QStringLiteral("siblings"), QStringLiteral("numbered"), QStringLiteral("mixed"),
             QStringLiteral("twoletter"), QStringLiteral("deep30"), QStringLiteral("limit")}) {
        const QStringList paths = shape(name, copies);
        qint64 letters = 0;
        for (const QString &path : paths)
            letters += path.size();
        const FileArrayPtr group = groupOf(paths);
        BenchMemory::resetPeak();
        const qint64 startKb = BenchMemory::statusKb("VmRSS:");
        const BenchTimer timer;
        group->setSelectWithType(FileArray::Smart);
        const double ms = timer.ms();
        const double peakMb = double(BenchMemory::statusKb("VmHWM:") - startKb) / 1024;
        std::printf("%-9s %d copies, %.1f M letters: %.0f ms, peak +%.0f MB, %d checked\n", qPrintable(name), copies, double(letters) / 1e6,
            ms, peakMb, group->checkCount());
        const bool limit = name == QLatin1String("limit");
        quick = quick && ms < (limit ? 5000 : 1000) && (!limit || peakMb < 300);
        if (name == QLatin1String("twoletter")) {
            const BenchTimer pairwise;
            const QList<bool> expected = PairwiseCopyRule::keepingOne(PairwiseCopyRule::checks(paths));
            const double peerMs = pairwise.ms();
            const bool agree = checksOf(group) == expected;
            std::printf("every pair judged: %.0f ms\nratio engine / pairwise: %.4f\n%s\n", peerMs, ms / peerMs,
                agree ? "checks agree" : "CHECKS DIFFER");
            quick = quick && agree;
        } else if (name == QLatin1String("deep30")) {
            quick = againstPairs(paths, 400, ms) && quick;
        } else if (limit) {
            quick = againstPairs(paths, 30, ms) && quick;
        }
    }
    return quick ? 0 : 1;
}

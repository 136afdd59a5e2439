// Times the similar-photos scan (mode 0, Medium, through the real
// MetadataQuery) against findimagedupes at its default threshold and against
// the bare decode (cv::imread as grey of every file, on as many threads as
// the engine decodes with), all on one generated folder with a warm cache.
// Prints the times, the ratios ours/decode and ours/findimagedupes, the
// groups found, pair precision and recall per family of variants for both
// tools, and the memory per photo. Then it times each step of a scan alone
// (query, image properties, decode with histogram, face detection over the
// grouped photos, and the scan with a detector that finds no face), in wall
// and processor seconds, so the split stays readable on a busy machine.
//
//   photo_scan_bench [base pictures] [unrelated pictures] [--no-peer]
//
// By default 400 seeded synthetic scenes (480 x 360: a backdrop, shapes of
// their own tones, texture and a tone curve, so grey histograms vary as
// photos' do) each come with three variants: re-encoded at another JPEG
// quality, brightness-shifted, and resized to 360 x 270; 400 unrelated
// scenes are added, 2,000 JPEGs in all.
// One base picture in five gets a capture date written with exiv2. The
// engine never groups different pixel sizes, so the resized family is
// printed for both tools but cannot count for us.
//
// findimagedupes is a peer, run as a program only: when it is missing the
// bench installs the Debian package with `apt-get install -y
// findimagedupes` and says so.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "photos/HistogramSimilarity.h"
#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "platform/Dispatch.h"
#include "platform/FaceDetector.h"
#include "platform/MetadataQuery.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/ImageAddation.h"
#include "support/BenchHome.h"
#include "support/BenchMemory.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"

namespace {

enum Family { kBase, kReencoded, kBrightened, kResized, kUnrelated, kFamilies };
const char *const kFamilyNames[] = {"base", "re-encoded", "brightness", "resized", "unrelated"};

struct Picture
{
    int id = 0; // the base picture it comes from (-1 for unrelated ones)
    Family family = kBase;
};

cv::Scalar randomTone(cv::RNG &rng)
{
    return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
}

// A scene as photos have them: a gradient backdrop, a few shapes of their own
// tones, texture of a random strength, a random tone curve and a little
// grain. Each has its own, often several-peaked, grey histogram; noise alone
// gives bell-shaped histograms that differ in three numbers only, and many
// unrelated pictures then match by chance.
cv::Mat scene(cv::RNG &rng, int width, int height)
{
    cv::Mat picture(height, width, CV_8UC3);
    const cv::Scalar from = randomTone(rng);
    const cv::Scalar to = randomTone(rng);
    const bool vertical = rng.uniform(0, 2) == 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = vertical ? double(y) / height : double(x) / width;
            cv::Vec3b &pixel = picture.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c)
                pixel[c] = cv::saturate_cast<uchar>(from[c] * (1 - t) + to[c] * t);
        }
    }
    const int shapes = rng.uniform(2, 9);
    for (int s = 0; s < shapes; ++s) {
        const cv::Point centre(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Size axes(rng.uniform(width / 12, width / 2), rng.uniform(height / 12, height / 2));
        if (rng.uniform(0, 2) == 0)
            cv::ellipse(picture, centre, axes, rng.uniform(0, 180), 0, 360, randomTone(rng), cv::FILLED, cv::LINE_AA);
        else
            cv::rectangle(picture, cv::Rect(centre.x - axes.width / 2, centre.y - axes.height / 2, axes.width, axes.height),
                randomTone(rng), cv::FILLED);
    }
    const int cell = 6 + rng.uniform(0, 20);
    const int strength = rng.uniform(5, 40);
    cv::Mat coarse(std::max(2, height / cell), std::max(2, width / cell), CV_16SC3);
    rng.fill(coarse, cv::RNG::UNIFORM, -strength, strength + 1);
    cv::Mat texture;
    cv::resize(coarse, texture, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    cv::Mat wide;
    picture.convertTo(wide, CV_16SC3);
    wide += texture;
    wide.convertTo(picture, CV_8UC3);
    const double gamma = rng.uniform(0.5, 2.0);
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(255.0 * std::pow(i / 255.0, gamma));
    cv::LUT(picture, lut, picture);
    cv::Mat grain(picture.size(), picture.type());
    rng.fill(grain, cv::RNG::NORMAL, 0, 4);
    picture += grain;
    return picture;
}

bool writeJpeg(const QString &path, const cv::Mat &image, int quality)
{
    return cv::imwrite(QFile::encodeName(path).toStdString(), image, {cv::IMWRITE_JPEG_QUALITY, quality});
}

void writeDate(const QString &path, int seconds)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData data = image->exifData();
        const QDateTime when = QDateTime(QDate(2021, 7, 1), QTime(9, 0)).addSecs(seconds);
        data["Exif.Image.DateTime"] = when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
        image->setExifData(data);
        image->writeMetadata();
    } catch (const std::exception &) { }
}

QHash<QString, Picture> generate(const QString &root, int bases, int unrelated)
{
    QHash<QString, Picture> pictures;
    cv::RNG rng(20261214);
    for (int b = 0; b < bases; ++b) {
        const cv::Mat picture = scene(rng, 480, 360);
        const QString stem = root + QStringLiteral("/b%1").arg(b, 4, 10, QLatin1Char('0'));
        writeJpeg(stem + QStringLiteral("_base.jpg"), picture, 92);
        if (b % 5 == 0)
            writeDate(stem + QStringLiteral("_base.jpg"), b * 60);
        writeJpeg(stem + QStringLiteral("_q60.jpg"), picture, 60);
        writeJpeg(stem + QStringLiteral("_bright.jpg"), picture + cv::Scalar(8, 8, 8), 92);
        cv::Mat smaller;
        cv::resize(picture, smaller, cv::Size(360, 270), 0, 0, cv::INTER_AREA);
        writeJpeg(stem + QStringLiteral("_small.jpg"), smaller, 92);
        pictures.insert(stem + QStringLiteral("_base.jpg"), {b, kBase});
        pictures.insert(stem + QStringLiteral("_q60.jpg"), {b, kReencoded});
        pictures.insert(stem + QStringLiteral("_bright.jpg"), {b, kBrightened});
        pictures.insert(stem + QStringLiteral("_small.jpg"), {b, kResized});
    }
    for (int u = 0; u < unrelated; ++u) {
        const QString path = root + QStringLiteral("/u%1.jpg").arg(u, 4, 10, QLatin1Char('0'));
        writeJpeg(path, scene(rng, 480, 360), 92);
        pictures.insert(path, {-1, kUnrelated});
    }
    return pictures;
}

// Wall-clock and processor seconds of one step, kept apart: on a busy machine
// only the wall clock swings with the load.
struct Took
{
    double wall = 1e300;
    double cpu = 1e300;
    void keepBest(const Took &other)
    {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

Took tookSince(const BenchTimer &timer)
{
    return Took{timer.seconds(), timer.cpuSeconds()};
}

using Groups = QList<QStringList>;

Took runEngine(const QString &root, Groups *groups)
{
    SweepImageScanner *engine = SweepImageScanner::shareInstance();
    QObject owner;
    bool finished = false;
    NotificationCenter::defaultCenter().addObserver(&owner, SweepImageScanner::kScanFinish, [&](const Notification &) { finished = true; });
    const BenchTimer clock;
    engine->startScan({root}, 0);
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const Took seconds = tookSince(clock);
    groups->clear();
    for (const ImageArrayPtr &group : engine->imageArrays()) {
        QStringList paths;
        for (const CustomerImagePtr &photo : group->images())
            paths.append(photo->path());
        groups->append(paths);
    }
    return seconds;
}

Took runDecode(const QStringList &files)
{
    const BenchTimer clock;
    Dispatch::apply(int(files.size()), [&files](int i) {
        const cv::Mat grey = cv::imread(QFile::encodeName(files.at(i)).toStdString(), cv::IMREAD_GRAYSCALE);
        Q_UNUSED(grey);
    });
    return tookSince(clock);
}

// Every file through one step, on as many threads as the engine uses.
Took timeEach(const QStringList &files, const std::function<void(const QString &)> &step)
{
    const BenchTimer clock;
    Dispatch::apply(int(files.size()), [&](int i) { step(files.at(i)); });
    return tookSince(clock);
}

// The gathering alone: the query with the engine's image predicate.
Took timeQuery(const QString &root)
{
    MetadataQuery::Ptr query = MetadataQuery::create();
    query->setFilter([](const MetadataQuery::Item &item) {
        return !item.isDirectory() && item.fsSize() > SweepImageScanner::kQuerySizeFloor && item.conformsTo(MetadataQuery::kImage);
    });
    query->setSearchScopes({root});
    query->setSortDescriptors({MetadataQuery::SortDescriptor{MetadataQuery::kPath, true}});
    bool finished = false;
    query->setDidFinishGathering([&finished] { finished = true; });
    const BenchTimer clock;
    if (!query->start())
        return Took{0.0, 0.0};
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return tookSince(clock);
}

// Finds no face without looking: the scan without the cost of detection.
class NoFaces : public FaceDetector
{
public:
    Result detect(const QString &) override { return {}; }
};

// Where a scan's time goes: each step alone over the same files. The steps
// overlap in the scan, so they need not add up to it.
Took printStages(const QString &root, const QStringList &files, const Groups &groups, const Took &scan)
{
    QStringList grouped;
    for (const QStringList &group : groups)
        grouped += group;
    Took query;
    Took properties;
    Took histograms;
    Took faces;
    Took withoutFaces;
    NoFaces noFaces;
    for (int round = 0; round < 2; ++round) {
        query.keepBest(timeQuery(root));
        properties.keepBest(timeEach(files, [](const QString &path) { ImageAddation::exif(path); }));
        histograms.keepBest(timeEach(files, [](const QString &path) { HistogramSimilarity::buildGreyHistogram(path); }));
        faces.keepBest(timeEach(grouped, [](const QString &path) { FaceDetector::instance().detect(path); }));
        FaceDetector::setInstance(&noFaces);
        Groups same;
        withoutFaces.keepBest(runEngine(root, &same));
        FaceDetector::setInstance(nullptr);
    }
    const auto line = [](const char *what, const Took &took) { std::printf("  %-36s %8.3f s %8.3f s\n", what, took.wall, took.cpu); };
    std::printf("\nwhere the scan's time goes (each step alone, best of two)   wall  processor\n");
    line("query (walk and type filter)", query);
    line("image properties (exiv2), all", properties);
    line("decode + grey histogram, all", histograms);
    const QByteArray detection = QStringLiteral("face detection, %1 grouped").arg(grouped.size()).toUtf8();
    line(detection.constData(), faces);
    line("scan with a detector finding none", withoutFaces);
    const Took rest{std::max(0.0, withoutFaces.wall - query.wall - properties.wall - histograms.wall),
        std::max(0.0, withoutFaces.cpu - query.cpu - properties.cpu - histograms.cpu)};
    line("  the rest (grouping, publication)", rest);
    line("whole scan", scan);
    std::printf(
        "face pass per grouped photo: %.2f ms processor (goal at most 3)\n", grouped.isEmpty() ? 0.0 : 1000 * faces.cpu / grouped.size());
    return withoutFaces;
}

// Photos of people from opencv-doc, when that package is installed (they are
// never copied into the project): the detector's time and faces on real
// pictures, next to the synthetic scenes that have none.
void printSamplePhotos()
{
    const QDir samples(QStringLiteral("/usr/share/doc/opencv-doc/examples/data"));
    QStringList photos;
    for (const char *name : {"messi5.jpg", "lena.jpg", "lena_tmpl.jpg", "pic1.png", "pic3.png", "pic5.png", "stuff.jpg"}) {
        if (samples.exists(QLatin1String(name)))
            photos.append(samples.filePath(QLatin1String(name)));
    }
    if (photos.isEmpty()) {
        std::printf("opencv-doc is not installed: no sample photos of people timed\n");
        return;
    }
    std::printf("\nopencv-doc sample photos (one thread)        faces  processor\n");
    for (const QString &photo : photos) {
        const BenchTimer clock;
        const FaceDetector::Result result = FaceDetector::instance().detect(photo);
        const Took took = tookSince(clock);
        std::printf("  %-40s %5lld %8.1f ms\n", qPrintable(QFileInfo(photo).fileName()), qlonglong(result.faces.size()), 1000 * took.cpu);
    }
}

double runPeer(const QString &root, Groups *groups)
{
    const BenchProgram::Run peer = BenchProgram::run(QStringLiteral("findimagedupes"), {QStringLiteral("-R"), root});
    groups->clear();
    // One group per line, paths separated by spaces (the bench's names have none).
    for (const QByteArray &line : peer.output.split('\n')) {
        const QStringList paths = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (paths.size() >= 2)
            groups->append(paths);
    }
    return peer.ms / 1000;
}

struct Scores
{
    double recall[kFamilies] = {};
    double precision[kFamilies] = {};
    qint64 falsePairs = 0;
    qint64 pairs = 0;
};

// Known pairs: a base and each of its variants. Recall per family: the share
// of its known pairs found in one group; precision per family: of the found
// pairs holding a file of the family, the share whose two files share a base.
Scores score(const Groups &groups, const QHash<QString, Picture> &pictures, int bases)
{
    Scores out;
    QHash<QString, int> groupOf;
    for (int g = 0; g < groups.size(); ++g) {
        for (const QString &path : groups[g])
            groupOf.insert(path, g);
    }
    QHash<int, QString> baseOf;
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        if (it->family == kBase)
            baseOf.insert(it->id, it.key());
    }
    for (int f = kReencoded; f <= kResized; ++f) {
        int found = 0;
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            if (it->family != f)
                continue;
            const QString base = baseOf.value(it->id);
            if (groupOf.contains(it.key()) && groupOf.value(it.key(), -1) == groupOf.value(base, -2))
                ++found;
        }
        out.recall[f] = bases > 0 ? double(found) / bases : 0.0;
    }
    qint64 withFamily[kFamilies] = {};
    qint64 trueWithFamily[kFamilies] = {};
    for (const QStringList &group : groups) {
        for (int i = 0; i < group.size(); ++i) {
            for (int j = i + 1; j < group.size(); ++j) {
                const Picture a = pictures.value(group[i], {-1, kUnrelated});
                const Picture b = pictures.value(group[j], {-1, kUnrelated});
                const bool same = a.id >= 0 && a.id == b.id;
                ++out.pairs;
                out.falsePairs += same ? 0 : 1;
                QSet<int> families{a.family, b.family};
                for (int f : families) {
                    ++withFamily[f];
                    trueWithFamily[f] += same ? 1 : 0;
                }
            }
        }
    }
    for (int f = 0; f < kFamilies; ++f)
        out.precision[f] = withFamily[f] > 0 ? double(trueWithFamily[f]) / withFamily[f] : 1.0;
    return out;
}

void printScores(const char *tool, const Groups &groups, const Scores &s)
{
    std::printf("%-15s groups %5lld  pairs %6lld  false pairs %5lld\n", tool, qlonglong(groups.size()), qlonglong(s.pairs),
        qlonglong(s.falsePairs));
    for (int f = kReencoded; f <= kResized; ++f)
        std::printf("  %-11s recall %5.1f%%  precision %5.1f%%\n", kFamilyNames[f], 100 * s.recall[f], 100 * s.precision[f]);
    std::printf("  %-11s precision %5.1f%% (pairs holding an unrelated picture are all false)\n", kFamilyNames[kUnrelated],
        100 * s.precision[kUnrelated]);
}

} // namespace

int main(int argc, char **argv)
{
    // Read before Qt sees the arguments.
    const bool skipPeer = argc > 3 && qstrcmp(argv[3], "--no-peer") == 0;
    QCoreApplication app(argc, argv);
    const int bases = argc > 1 ? std::atoi(argv[1]) : 400;
    const int unrelated = argc > 2 ? std::atoi(argv[2]) : 400;
    const bool havePeer = !skipPeer && BenchProgram::ensure(QStringLiteral("findimagedupes"), QStringLiteral("findimagedupes"));
    if (!havePeer && !skipPeer)
        std::printf("findimagedupes could not be installed: timing ours and the decode only\n");

    const BenchHome base;
    if (!base.isValid())
        return 2;
    const QString root = base.home() + QStringLiteral("/Pictures");
    QDir().mkpath(root);
    UserDefaults::standard().setInteger(SweepCommonFunction::kSimilarKey, 1); // Medium

    std::printf("writing %d base pictures with 3 variants each and %d unrelated ones under %s ...\n", bases, unrelated, qPrintable(root));
    std::fflush(stdout);
    const BenchTimer writing;
    const QHash<QString, Picture> pictures = generate(root, bases, unrelated);
    const QStringList files = pictures.keys();
    std::printf("%lld files written in %.1f s\n", qlonglong(files.size()), writing.seconds());
    std::fflush(stdout);

    // Warm the cache, and note the memory before the engine holds anything.
    runDecode(files);
    Groups ours;
    Groups theirs;
    const qint64 before = BenchMemory::statusKb("VmRSS:");
    Took bestOurs = runEngine(root, &ours);
    const qint64 after = BenchMemory::statusKb("VmRSS:");
    Took bestDecode;
    double bestPeer = 1e300;
    for (int round = 0; round < 2; ++round) {
        bestDecode.keepBest(runDecode(files));
        bestOurs.keepBest(runEngine(root, &ours));
    }
    if (havePeer)
        bestPeer = runPeer(root, &theirs);
    const int threads = QThreadPool::globalInstance()->maxThreadCount();

    std::printf("\n%lld photos, decode threads %d                 wall  processor\n", qlonglong(files.size()), threads);
    std::printf("ours (scan, mode 0, Medium)          %8.2f s %8.2f s\n", bestOurs.wall, bestOurs.cpu);
    std::printf("bare decode (imread grey)            %8.2f s %8.2f s\n", bestDecode.wall, bestDecode.cpu);
    std::printf("ours/decode %.2f, in processor time %.2f (goal at most 2.50 in both)\n", bestOurs.wall / bestDecode.wall,
        bestOurs.cpu / bestDecode.cpu);
    if (havePeer)
        std::printf("findimagedupes (default)             %8.2f s   ours/findimagedupes %.3f\n", bestPeer, bestOurs.wall / bestPeer);
    std::printf("memory per photo                     %8.0f bytes (resident growth over the first scan)\n",
        double(std::max<qint64>(0, after - before)) * 1024 / std::max<qsizetype>(1, files.size()));
    const Took withoutFaces = printStages(root, files, ours, bestOurs);
    std::printf("scan without face detection / decode %.2f, in processor time %.2f (goal at most 1.50)\n",
        withoutFaces.wall / bestDecode.wall, withoutFaces.cpu / bestDecode.cpu);
    printSamplePhotos();
    std::printf("\n");
    const Scores ourScores = score(ours, pictures, bases);
    printScores("ours", ours, ourScores);
    if (havePeer) {
        const Scores peerScores = score(theirs, pictures, bases);
        printScores("findimagedupes", theirs, peerScores);
        // Agreement: the share of our pairs the peer also puts together.
        QHash<QString, int> peerGroup;
        for (int g = 0; g < theirs.size(); ++g) {
            for (const QString &path : theirs[g])
                peerGroup.insert(path, g);
        }
        qint64 shared = 0;
        qint64 total = 0;
        for (const QStringList &group : ours) {
            for (int i = 0; i < group.size(); ++i) {
                for (int j = i + 1; j < group.size(); ++j) {
                    ++total;
                    shared += peerGroup.contains(group[i]) && peerGroup.value(group[i]) == peerGroup.value(group[j], -1) ? 1 : 0;
                }
            }
        }
        std::printf("\nagreement: %lld of our %lld pairs are grouped by findimagedupes too\n", qlonglong(shared), qlonglong(total));
        for (int f = kReencoded; f <= kBrightened; ++f) {
            if (ourScores.recall[f] < peerScores.recall[f])
                std::printf("recall goal missed for the %s family: ours %.1f%%, findimagedupes %.1f%%\n", kFamilyNames[f],
                    100 * ourScores.recall[f], 100 * peerScores.recall[f]);
        }
    }
    return 0;
}

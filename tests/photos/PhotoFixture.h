#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "photos/SweepImageScanner.h"
#include "platform/MetadataQuery.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

// Generated pictures and scan helpers for the similar-photos tests.
namespace PhotoFixture {

inline QString path(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

// A horizontal grey ramp from `from` to `to`, 3 channels.
inline cv::Mat gradient(int width, int height, int from = 0, int to = 254)
{
    cv::Mat image(height, width, CV_8UC3);
    for (int x = 0; x < width; ++x) {
        const int value = width > 1 ? from + (to - from) * x / (width - 1) : from;
        image.col(x).setTo(cv::Scalar(value, value, value));
    }
    return image;
}

inline cv::Mat noise(int width, int height, int seed)
{
    cv::Mat image(height, width, CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 255);
    return image;
}

// A smooth synthetic scene: coarse noise in [low, high] scaled up, so its
// grey histogram is broad and survives re-encoding.
inline cv::Mat scene(int width, int height, int seed, int low = 0, int high = 255)
{
    cv::Mat small(std::max(2, height / 8), std::max(2, width / 8), CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(small, cv::RNG::UNIFORM, low, high);
    cv::Mat big;
    cv::resize(small, big, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    return big;
}

inline cv::Mat flat(int width, int height, int grey)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(grey, grey, grey));
}

// Writes the picture (JPEG or PNG by the name's extension) under the home.
inline QString write(const QString &relative, const cv::Mat &image, int quality = 95)
{
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(full).path()));
    std::vector<int> params;
    if (relative.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) || relative.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        params = {cv::IMWRITE_JPEG_QUALITY, quality};
    EXPECT_TRUE(cv::imwrite(QFile::encodeName(full).toStdString(), image, params)) << qPrintable(relative);
    return full;
}

// Sets Exif tags (key -> text value) with exiv2.
inline void setExif(const QString &file, const std::vector<std::pair<std::string, std::string>> &tags)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(file).toStdString());
    image->readMetadata();
    Exiv2::ExifData data = image->exifData();
    for (const auto &[key, value] : tags) {
        if (key == "Exif.Image.Orientation") {
            data[key] = uint16_t(std::stoi(value));
        } else {
            data[key] = value;
        }
    }
    image->setExifData(data);
    image->writeMetadata();
}

inline void setCaptureDate(const QString &file, const std::string &date)
{
    setExif(file, {{"Exif.Image.DateTime", date}});
}

// A query that answers the given items (or cannot start).
class FakeQuery : public MetadataQuery
{
public:
    explicit FakeQuery(const QList<Item> &answer, bool canStart = true)
        : m_answer(answer)
        , m_canStart(canStart)
    { }
    bool start() override
    {
        if (!m_canStart)
            return false;
        if (onStart)
            onStart();
        if (!holdGathering)
            finishGathering(m_answer);
        return true;
    }
    std::function<void()> onStart;
    bool holdGathering = false;

private:
    QList<Item> m_answer;
    bool m_canStart;
};

inline MetadataQuery::Item item(const QString &full)
{
    return MetadataQuery::Item(full, QFileInfo(full).size(), QFileInfo(full).lastModified());
}

inline void answer(const QStringList &files)
{
    QList<MetadataQuery::Item> items;
    for (const QString &file : files)
        items.append(item(file));
    MetadataQuery::setFactory([items] { return std::make_shared<FakeQuery>(items); });
}

// Queries that never finish gathering; *held is the last one made.
inline void holdGathering(std::shared_ptr<FakeQuery> *held)
{
    MetadataQuery::setFactory([held] {
        *held = std::make_shared<FakeQuery>(QList<MetadataQuery::Item>());
        (*held)->holdGathering = true;
        return *held;
    });
}

// Counts "SWEEP_SCAN_FINISH" while it lives.
class FinishCounter
{
public:
    FinishCounter()
    {
        NotificationCenter::defaultCenter().addObserver(
            &m_owner, SweepImageScanner::kScanFinish, [this](const Notification &) { ++count; });
    }
    int count = 0;
    // Serves the main thread until the count reaches `wanted` (or the time passes),
    // then a little longer so a second notice would show.
    bool waitFor(int wanted = 1, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (count < wanted && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return count >= wanted;
    }

private:
    QObject m_owner;
};

// One whole scan; true when it ended with exactly one finish notice.
inline bool scan(const QStringList &folders, int mode)
{
    FinishCounter finished;
    SweepImageScanner::shareInstance()->startScan(folders, mode);
    return finished.waitFor(1) && finished.count == 1 && !SweepImageScanner::shareInstance()->isScanning();
}

// The published groups as lists of file names.
inline QList<QStringList> groupNames()
{
    QList<QStringList> out;
    for (const ImageArrayPtr &group : SweepImageScanner::shareInstance()->imageArrays()) {
        QStringList names;
        for (const CustomerImagePtr &photo : group->images())
            names.append(photo->name());
        out.append(names);
    }
    return out;
}

} // namespace PhotoFixture

// Photos from the user's disk: the bytes become a picture whose properties,
// capture date, pixel size, grey histogram and faces are read as a scan
// reads them.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "photos/CustomerImage.h"
#include "photos/HistogramSimilarity.h"
#include "photos/SweepImageScanner.h"
#include "public/ImageAddation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/input.jpg");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ImageAddation::exif(path);
    CustomerImagePtr photo = CustomerImage::create(path);
    qint64 width = 0;
    qint64 height = 0;
    photo->sizeString(&width, &height);
    SweepImageScanner::capDateWithImage(photo);
    int decodedWidth = 0;
    int decodedHeight = 0;
    const cv::Mat histogram = HistogramSimilarity::buildGreyHistogram(path, &decodedWidth, &decodedHeight);
    const float distance = HistogramSimilarity::histogramDistance(histogram, histogram);
    // A histogram always compares to itself as 0, a missing one as 1; never NaN.
    if (!(distance >= 0.0f && distance <= 1.0f) || (histogram.empty() && distance != 1.0f))
        std::abort();
    return 0;
}

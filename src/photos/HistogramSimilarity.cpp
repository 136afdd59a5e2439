/*
 * Turns a photo into a normalised grey histogram and measures how far apart two of them lie. A
 * path is decoded to grey, counted into bins and scaled; the result is compared in full, or more
 * cheaply through the square roots of its band sums. A pair whose distanceFloor() already exceeds
 * the caller's limit needs no histogramDistance().
 */
#include "photos/HistogramSimilarity.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/PictureHeader.h"

cv::Mat HistogramSimilarity::buildGreyHistogram(const QString &path, int *width, int *height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    cv::Size full;
    const cv::Mat grey = PictureHeader::decode(path, cv::IMREAD_GRAYSCALE, kDecodeSide, &full);
    if (grey.empty())
        return {};
    if (width)
        *width = full.width;
    if (height)
        *height = full.height;
    return histogramOfGrey(grey);
}

cv::Mat HistogramSimilarity::histogramOfGrey(const cv::Mat &grey)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return {};
    const int channels[] = {0};
    // calcHist leaves out the upper bound of the range, so each bin is one grey level wide: 254
    // lands in the last bin.
    const int bins[] = {255};
    const float range[] = {0.0f, 255.0f};
    const float *ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&grey, 1, channels, cv::Mat(), histogram, 1, bins, ranges, true, false);
    // Without counts the distance would be NaN: such a picture has no histogram.
    if (cv::sum(histogram)[0] <= 0.0)
        return {};
    cv::normalize(histogram, histogram, 1.0, 0.0, cv::NORM_L1);
    return histogram;
}

float HistogramSimilarity::histogramDistance(const cv::Mat &first, const cv::Mat &second)
{
    if (first.empty() || second.empty() || first.size() != second.size())
        return 1.0f;
    const double distance = cv::compareHist(first, second, cv::HISTCMP_BHATTACHARYYA);
    // Written as a negation so that NaN, which fails every comparison, also ends as 1.0.
    if (!(distance >= 0.0))
        return 1.0f;
    return static_cast<float>(distance);
}

HistogramSimilarity::Bands HistogramSimilarity::bands(const cv::Mat &histogram)
{
    Bands roots{};
    if (histogram.empty() || histogram.type() != CV_32FC1 || !histogram.isContinuous())
        return roots;
    const int bins = int(histogram.total());
    const float *values = histogram.ptr<float>();
    for (int band = 0; band < kBands; ++band) {
        double sum = 0.0;
        // The integer bounds meet without gap or overlap: 255 bins give band 0 the bins 0 to 14
        // and band 1 the bins 15 to 30.
        for (int bin = band * bins / kBands; bin < (band + 1) * bins / kBands; ++bin)
            sum += values[bin];
        roots[band] = std::sqrt(std::max(sum, 0.0));
    }
    return roots;
}

double HistogramSimilarity::distanceFloor(const Bands &first, const Bands &second)
{
    double overlap = 0.0;
    double firstTotal = 0.0;
    double secondTotal = 0.0;
    for (int band = 0; band < kBands; ++band) {
        overlap += first[band] * second[band];
        firstTotal += first[band] * first[band];
        secondTotal += second[band] * second[band];
    }
    if (firstTotal <= 0.0 || secondTotal <= 0.0)
        return 0.0;
    // Rounding can push the ratio just above 1; the clamp keeps the square root from returning
    // NaN.
    return std::sqrt(std::max(1.0 - overlap / std::sqrt(firstTotal * secondTotal), 0.0));
}

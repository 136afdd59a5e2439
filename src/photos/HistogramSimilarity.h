#pragma once

#include <QString>
#include <array>
#include <opencv2/core.hpp>

// Grey-level histograms of photos and their distance. A histogram has 255
// bins over the grey range 0 to 255 (grey 255 itself falls outside) and sums
// to 1. Any thread.
class HistogramSimilarity
{
public:
    // A picture is decoded scaled down only while its shorter side keeps
    // this many pixels: photos up to about 24 megapixels are read whole, one
    // of 100 megapixels costs six. Photos of one size (the only ones
    // compared) are scaled alike.
    static constexpr int kDecodeSide = 2048;

    // The histogram of the image decoded as grey; an empty Mat when the file
    // cannot be decoded or no pixel falls into the bins (an all-white
    // picture). The picture's own pixel size goes back through width and
    // height (0 when undecodable).
    static cv::Mat buildGreyHistogram(const QString &path, int *width = nullptr, int *height = nullptr);
    // The same from an already decoded 8-bit grey image.
    static cv::Mat histogramOfGrey(const cv::Mat &grey);
    // Bhattacharyya distance in single precision; 1.0 when either is empty.
    static float histogramDistance(const cv::Mat &first, const cv::Mat &second);

    // A histogram summed over bands of neighbouring bins, kept as the square
    // roots of the band sums: cheap to compare, and never closer than the
    // histograms themselves, so most photos that cannot match are passed
    // over without the full distance.
    static constexpr int kBands = 16;
    using Bands = std::array<double, kBands>;
    static Bands bands(const cv::Mat &histogram);
    // At most histogramDistance() of the two histograms (within rounding):
    // in each band the sum of sqrt(a * b) is at most sqrt(A * B). 0 when
    // either is empty, which bounds nothing.
    static double distanceFloor(const Bands &first, const Bands &second);
};

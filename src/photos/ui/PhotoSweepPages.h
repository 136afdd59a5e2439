#pragma once

#include <QString>

class PhotoSweepVC;

// Builds the three pages of the similar-photos screen: the chosen folders
// with the scan band, the results page's top and bottom bars around the
// browser, and the cleaning page with its progress, log and restart buttons.
class PhotoSweepPages
{
public:
    // Where the chosen folders are kept.
    static QString saveKey();
    // The zoom slider works in thousandths.
    static constexpr int kZoomScale = 1000;

    static void buildStartPage(PhotoSweepVC &vc);
    static void buildResultsPage(PhotoSweepVC &vc);
    static void buildCleanPage(PhotoSweepVC &vc);
};

#pragma once

class PhotoSweepVC;

// Places the parts of the similar-photos screen's three pages for the
// page's size; views that are sliding keep their place.
class PhotoSweepLayout
{
public:
    static constexpr int kHeadHeight = 64;
    static constexpr int kFootHeight = 56;

    static void layoutPage(PhotoSweepVC &vc);
};

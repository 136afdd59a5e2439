#pragma once

#include "photos/ui/SweepImageShowVC.h"

// The browser's Select By Smart: on long paths the groups are judged off the
// main thread while the bottom bar says so and offers a Stop; the ticks then
// go to the groups judged, each only if its photos are still those judged.
class SweepBrowserSelectBy
{
public:
    // Judges the groups, then calls `refresh` once their ticks are set.
    static void select(SweepImageShowVC &b, const ImageArrayList &groups, const std::function<void()> &refresh);
    // Ends the run at work: no tick changes, and the bar says it stopped.
    static void stop(SweepImageShowVC &b);
    // Gives the run at work up without a word (a new scan, the page gone).
    static void forget(SweepImageShowVC &b);
};

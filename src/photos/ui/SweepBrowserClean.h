#pragma once

#include "photos/ui/SweepImageShowVC.h"

// The browser's own clean: the plan of the checked photos (a fully checked
// group keeps its first), their removal judged by the disk (on a worker from
// SweepImageShowVC::kBackgroundCleanCount photos on, with the lists taking no
// input meanwhile) and the completion sheet's report.
class SweepBrowserClean
{
public:
    static void setCleanExecutor(SweepImageShowVC::Executor executor);
    static void onClean(SweepImageShowVC &b);
    static void finishClean(SweepImageShowVC &b, const SweepImageShowVC::CleanOutcome &outcome);
    // The engine drops the removed photos, then every group the clean left
    // with a single photo.
    static void endOnEngine(SweepImageScanner *scanner, const CustomerImageList &removed);
    static void setInputEnabled(SweepImageShowVC &b, bool enabled);
    // What left the disk, and each photo that stayed with its reason.
    static void showCleanReport(SweepImageShowVC &b, const SweepImageShowVC::CleanOutcome &outcome);
    // The sheet at the top centre of the browser, its cover over all of it.
    static void placeSheet(SweepImageShowVC &b);
};

/*
 * Finds the automatic ticks for photo groups, either at once on the calling thread or through a
 * worker when the paths call for one. A new request first gives up the run before it, and a run
 * number kept in the browser lets a late outcome be told apart and dropped. While a worker runs,
 * the rule button is off.
 */
#include "photos/ui/SweepBrowserSelectBy.h"

#include <QToolButton>

#include "public/DerivedCopyWork.h"
#include "public/ui/SelectByBusyBar.h"

void SweepBrowserSelectBy::select(SweepImageShowVC &b, const ImageArrayList &groups, const std::function<void()> &refresh)
{
    forget(b);
    b.m_selectByBusy->clear();
    QList<QStringList> paths;
    QList<CustomerImageList> photos;
    for (const ImageArrayPtr &group : groups) {
        // The photo lists are kept as judged, for comparison when the outcome arrives.
        photos << group->images();
        QStringList groupPaths;
        for (const CustomerImagePtr &photo : photos.last())
            groupPaths << photo->path();
        paths << groupPaths;
    }
    if (!DerivedCopyWork::needsWorker(paths)) {
        for (const ImageArrayPtr &group : groups)
            group->setSelectWithType(ImageArray::kSelectAuto);
        refresh();
        return;
    }
    SweepImageShowVC *browser = &b;
    const quint64 run = ++b.m_selectByRun;
    b.m_selectByStop = DerivedCopyWork::start(paths, &b, [browser, run, groups, photos, refresh](const DerivedCopyWork::Outcome &outcome) {
        // forget() raises the counter, so the outcome of run 3 is dropped once it reads 4.
        if (run != browser->m_selectByRun)
            return;
        browser->m_selectByStop.reset();
        browser->m_ruleButton->setEnabled(true);
        if (outcome.stopped) {
            browser->m_selectByBusy->showStopped();
            return;
        }
        browser->m_selectByBusy->clear();
        // A group that lost or gained photos meanwhile keeps its ticks.
        for (qsizetype g = 0; g < groups.size(); ++g) {
            if (groups.at(g)->images() == photos.at(g))
                groups.at(g)->setAutoChecks(outcome.derived.at(g));
        }
        refresh();
    });
    b.m_ruleButton->setEnabled(false);
    b.m_selectByBusy->showWorking();
}

void SweepBrowserSelectBy::stop(SweepImageShowVC &b)
{
    if (!b.m_selectByStop)
        return;
    forget(b);
    b.m_selectByBusy->showStopped();
}

void SweepBrowserSelectBy::forget(SweepImageShowVC &b)
{
    if (b.m_selectByStop) {
        // The flag is set before the pointer is let go, as it is the browser's only hold on the
        // worker.
        b.m_selectByStop->store(true);
        b.m_ruleButton->setEnabled(true);
    }
    b.m_selectByStop.reset();
    ++b.m_selectByRun;
}

/*
 * Sleeps in short slices that watch a stop flag, or, in the instant variant, for at most one
 * millisecond.
 */
#include "one-click/OneScanDelay.h"

#include <QThread>

namespace {

class InstantDelay : public OneScanDelay
{
public:
    int pause(int) const override { return 0; }
    void sleep(int milliseconds, const std::atomic<bool> *) override { QThread::msleep(milliseconds > 0 ? 1 : 0); }
};

} // namespace

void OneScanDelay::sleep(int milliseconds, const std::atomic<bool> *stop)
{
    // In slices, so that a Stop does not wait out the whole pause.
    constexpr int slice = 20;
    // A pause of 50 sleeps 20, 20 and 10 ms; a length of zero or less, or a flag already set,
    // skips the loop.
    for (int left = milliseconds; left > 0 && !(stop && stop->load()); left -= slice)
        QThread::msleep(static_cast<unsigned long>(qMin(left, slice)));
}

std::shared_ptr<OneScanDelay> OneScanDelay::real()
{
    return std::make_shared<OneScanDelay>();
}

std::shared_ptr<OneScanDelay> OneScanDelay::instant()
{
    return std::make_shared<InstantDelay>();
}

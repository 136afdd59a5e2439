#include "one-click/OneScanDelay.h"

#include <QThread>

namespace {

class InstantDelay : public OneScanDelay
{
public:
    int pause(int) const override { return 0; }
    void sleep(int milliseconds) override { QThread::msleep(milliseconds > 0 ? 1 : 0); }
};

} // namespace

void OneScanDelay::sleep(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

std::shared_ptr<OneScanDelay> OneScanDelay::real()
{
    return std::make_shared<OneScanDelay>();
}

std::shared_ptr<OneScanDelay> OneScanDelay::instant()
{
    return std::make_shared<InstantDelay>();
}

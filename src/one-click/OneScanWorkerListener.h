#pragma once

// What the one-click worker tells its page. Called on the worker's thread:
// the page hops to the main thread itself.
class OneScanWorkerListener
{
public:
    virtual ~OneScanWorkerListener() = default;
    // New step (kept when negative) and target of the scan bar.
    virtual void setBar(float speed, float target) = 0;
    // The module's icon and caption are to slide in after that many milliseconds.
    virtual void showModule(int module, int afterMilliseconds) = 0;
    // The adware scan returned: its dots stop.
    virtual void adwareScanReturned() = 0;
    // Every module is done; the bar runs to its end.
    virtual void scanReturned() = 0;
};

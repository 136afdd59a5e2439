#pragma once

// What the scan progress and results view tells the system junk screen.
// Every call-back is optional.
class ScanProgressDelegate
{
public:
    virtual ~ScanProgressDelegate() = default;
    // DETAIL: open the category list at this category.
    virtual void onSelectModule(int module) { Q_UNUSED(module); }
    // The module choice changed: whether at least one module is chosen.
    virtual void scanSelect(bool anySelected) { Q_UNUSED(anySelected); }
};

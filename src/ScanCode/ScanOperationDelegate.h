#pragma once

#include "public/ScaneOuputObject.h"

// Receives what a junk scan task found: its result list and its category.
class ScanOperationDelegate
{
public:
    virtual ~ScanOperationDelegate() = default;
    virtual void finishScan(const ScaneOuputObjectList &items, int module) = 0;
};

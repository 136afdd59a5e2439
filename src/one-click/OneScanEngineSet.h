#pragma once

#include "one-click/OneScanEngines.h"

// The process-wide engines: KypCleanManager, AdwareScanner, DuplicateFile,
// OldFileScan, StartupFunction, and BroswerManager for its busy test.
class OneScanEngineSet : public OneScanEngines
{
public:
    bool isScanning() const override;
    bool isBusy() const override;
    void stopScanWithOne() override;
    void scan(int module, const QStringList &folders) override;
    void askScan(int module) override;
    void createEmptyData(int module) override;
    void stop(int module) override;
    qint64 checkedMeasure(int module) const override;
    qint64 allMeasure(int module) const override;
    CleanDataList createCleanData(int module) override;
    qint64 clean(int module) override;

private:
    // The junk lines of the cleaning screen: they end even when the engine refuses.
    CleanDataList m_junkLines;
};

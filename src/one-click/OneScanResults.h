#pragma once

#include <QList>
#include <QString>

#include "one-click/OneScanModules.h"
#include "public/CleanData.h"

class OneScanEngines;

// What the one-click page shows after a scan, worked out from the engines
// and the switches the scan ran with: a module that was off counts nowhere.
// In checked mode (something can be cleaned) a row stands for each module
// with checked results; otherwise for each with any results. Texts come in
// the interface language.
class OneScanResults
{
public:
    OneScanResults(const OneScanEngines &engines, const OneScanModules::Switches &on);

    bool isOn(int module) const { return module >= 0 && module < OneScanModules::count && m_on[size_t(module)]; }
    // Checked bytes of junk, duplicates, large and old and adware.
    qint64 totalSelectSize() const;
    // Checked startup items or checked bytes in any module.
    bool canAutoClean() const;
    // Module numbers of the rows, in module order.
    QList<int> rows() const;
    // All bytes found in junk, adware, duplicates and large and old.
    qint64 allSize() const;
    qint64 startupChecked() const;
    qint64 startupCount() const;

    // The size column of a row: checked bytes, else all bytes, else
    // "No Item"; for startup the item count.
    QString rowSizeText(int module) const;
    // Checked mode's line under the size: "can be cleaned" with the checked items to optimise.
    QString checkedCountText() const;
    // Unchecked mode's message and the two parts it highlights; an empty
    // text when nothing at all was found.
    struct Message
    {
        QString text;
        QString part1;
        QString part2;
    };
    Message uncheckedMessage() const;
    // Deeply Clean's tool: the first of junk, adware, duplicates, large and
    // old with results (junk when none has).
    int deeplyCleanModule() const;
    // The cleaning screen's lines: junk, adware, duplicates, large and old.
    CleanDataList cleanList(OneScanEngines &engines) const;

    // "%ld item" or "%ld items" filled with n.
    static QString itemsText(qint64 n);

private:
    qint64 checked(int module) const;
    qint64 all(int module) const;

    const OneScanEngines &m_engines;
    OneScanModules::Switches m_on;
};

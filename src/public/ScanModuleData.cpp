/*
 * Sums all sizes before setting any share: sizes 1 and 3 give 0.25 and 0.75; null rows are
 * skipped.
 */
#include "public/ScanModuleData.h"

void ScanModuleData::recomputeDegrees(const ScanModuleDataList &rows)
{
    qint64 total = 0;
    for (const ScanModuleDataPtr &row : rows) {
        if (row)
            total += row->size();
    }
    for (const ScanModuleDataPtr &row : rows) {
        if (row)
            row->setDegree(total > 0 ? float(double(row->size()) / double(total)) : 0.0f);
    }
}

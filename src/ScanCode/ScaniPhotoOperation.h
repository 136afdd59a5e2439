#pragma once

#include "ScanCode/ScanOperation.h"

// The photo-library task (category 4). The library's caches are not looked
// into: the task reports an empty list, so the category never holds items.
class ScaniPhotoOperation : public ScanOperation
{
public:
    explicit ScaniPhotoOperation(const QString &libraryPath);

    QString libraryPath() const { return m_libraryPath; }
    void main() override;

private:
    const QString m_libraryPath;
};

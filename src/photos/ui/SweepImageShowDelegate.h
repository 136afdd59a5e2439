#pragma once

#include <QString>

#include "photos/CustomerImage.h"

// What the similar-photos results browser tells the screen that hosts it.
class SweepImageShowDelegate
{
public:
    virtual ~SweepImageShowDelegate() = default;
    // After every change of checks: whether any photo is checked.
    virtual void allHasCheck(bool hasCheck) = 0;
    // The photo under the pointer and its text; an empty text when none.
    virtual void setSelectString(const QString &text, const CustomerImagePtr &image) = 0;
};

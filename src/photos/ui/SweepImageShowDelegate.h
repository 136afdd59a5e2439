#pragma once

#include <QString>

#include "photos/CustomerImage.h"

// The similar photos screen, as the results browser sees it.
class SweepImageShowDelegate
{
public:
    virtual ~SweepImageShowDelegate() = default;
    // Whether anything is checked (the engine's selectSize is not 0).
    virtual void allHasCheck(bool hasCheck) = 0;
    // The status line about one photo; an empty text and a null photo clear it.
    virtual void setSelectString(const QString &text, const CustomerImagePtr &image) = 0;
};

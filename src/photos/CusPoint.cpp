/*
 * Orders points by descending x alone; y plays no part.
 */
#include "photos/CusPoint.h"

int CusPoint::compareWithSort(const CusPoint &other) const
{
    if (x > other.x)
        return -1;
    if (x < other.x)
        return 1;
    return 0;
}

#pragma once

#include "photos/CustomerImage.h"

class SweepImageShowVC;

// The list mode's large preview of one photo, its dimensions and size, the
// frame line around the picture and the path bar below it.
class SweepBrowserPreview
{
public:
    static void previewPhoto(SweepImageShowVC &b, const CustomerImagePtr &photo);
    static void clearPreview(SweepImageShowVC &b);
    // Fits the frame line around the picture as the preview shows it.
    static void setLineFrame(SweepImageShowVC &b);
};

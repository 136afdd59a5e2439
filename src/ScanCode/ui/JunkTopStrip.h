#pragma once

#include "toolscreen/StripView.h"

class ImageButton;
class QLabel;

// The strip over a category's files: the back arrow, the title and the
// category's description.
class JunkTopStrip : public StripView
{
public:
    JunkTopStrip();

    ImageButton *backButton = nullptr;
    QLabel *titleText = nullptr;
    QLabel *descriptionText = nullptr;

private:
    void layoutParts();
};

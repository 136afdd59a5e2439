#pragma once

#include "toolscreen/StripView.h"

class ImageButton;
class ImageView;
class LayoutView;
class ProgereeParentView;
class QLabel;

// The system junk page's bottom bar: the clean's progress with its STOP, the
// category list's REMOVE and the log's HIDE LOG. It shows only while one of
// them is in it; the page connects the buttons and shows or hides the parts.
class JunkBottomBar : public StripView
{
public:
    JunkBottomBar();

    LayoutView *firstView = nullptr;
    QWidget *cleanProgressView = nullptr;
    ProgereeParentView *cleanProView = nullptr;
    ImageButton *cleanStopButton = nullptr;
    LayoutView *detailView = nullptr;
    QWidget *cleanDetailButtonView = nullptr;
    ImageButton *cleanDetailButton = nullptr;
    QLabel *cleanButtonText = nullptr;
    ImageView *detailClearButtonImage = nullptr;
    LayoutView *cleanBottom = nullptr;
    ImageButton *continueButton = nullptr;

private:
    void layoutParts();
};

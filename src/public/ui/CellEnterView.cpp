/*
 * The constructor fixes the view's tag to the number tag() returns.
 */
#include "public/ui/CellEnterView.h"

#include "public/ui/ViewTag.h"

CellEnterView::CellEnterView(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 301);
}

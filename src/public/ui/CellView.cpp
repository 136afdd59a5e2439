/*
 * The constructor fixes the view's tag to the number tag() returns.
 */
#include "public/ui/CellView.h"

#include "public/ui/ViewTag.h"

CellView::CellView(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 300);
}

/*
 * Builds a plain widget; the frame constructor also places it and passes it to ViewTag with 205.
 */
#include "public/ui/TagView.h"

#include "public/ui/ViewTag.h"

TagView::TagView(QWidget *parent)
    : QWidget(parent)
{ }

TagView::TagView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    ViewTag::fix(this, 205);
}

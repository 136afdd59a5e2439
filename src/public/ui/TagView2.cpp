/*
 * Builds a plain widget; the frame constructor also places it and passes it to ViewTag with 206.
 */
#include "public/ui/TagView2.h"

#include "public/ui/ViewTag.h"

TagView2::TagView2(QWidget *parent)
    : QWidget(parent)
{ }

TagView2::TagView2(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    ViewTag::fix(this, 206);
}

/*
 * Passes the parent on; the carried object starts as an invalid QVariant.
 */
#include "public/ui/ObjectButton.h"

ObjectButton::ObjectButton(QWidget *parent)
    : ImageButton(parent)
{ }

/*
 * Passes the parent on; both numbers start at zero.
 */
#include "public/ui/IndexButton.h"

IndexButton::IndexButton(QWidget *parent)
    : ImageButton(parent)
{ }

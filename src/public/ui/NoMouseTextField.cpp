/*
 * Makes the label transparent to mouse events, its children included.
 */
#include "public/ui/NoMouseTextField.h"

NoMouseTextField::NoMouseTextField(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

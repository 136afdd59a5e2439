/*
 * Holds a pane's widget and deletes it on destruction.
 */
#include "public/ui/RightBaseVC.h"

RightBaseVC::RightBaseVC(QObject *parent)
    : QObject(parent)
{ }

RightBaseVC::~RightBaseVC()
{
    // Null if the widget was already deleted, which delete accepts.
    delete m_view.data();
}

/*
 * Deletes the view along with the pane; setView swaps the pointer without deleting the previous
 * view.
 */
#include "public/ui/DetailBaseViewController.h"

DetailBaseViewController::DetailBaseViewController(QObject *parent)
    : QObject(parent)
{ }

DetailBaseViewController::~DetailBaseViewController()
{
    delete m_view.data();
}

void DetailBaseViewController::setView(QWidget *view)
{
    m_view = view;
}

/*
 * Fits a breadcrumb into a bar and slides it sideways under the pointer. setPath() lays out the
 * breadcrumb and gives it a start position; pointer events then arrive through enter(), moveX()
 * and exit(), which update the highlight and, for moves, the position. Position changes go through
 * placeContent(), which keeps the widget and its text in step. goPath() comes up from the
 * breadcrumb and is handed on to the delegate.
 */
#include "public/ui/PathControl.h"

#include "public/PathBarGeometry.h"
#include "public/ui/GradientTextField.h"
#include "public/ui/MouseMoveView.h"
#include "public/ui/PathControlDelegate.h"
#include "public/ui/PathView.h"
#include "public/ui/ViewTag.h"

#include <QResizeEvent>
#include <cmath>

PathControl::PathControl(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_contentView(new MouseMoveView(this))
    , m_pathView(new PathView(m_contentView))
{
    ViewTag::fix(this, tag);
    setGeometry(frame);
    m_contentView->setGeometry(0, 0, frame.width(), frame.height());
    m_contentView->setDelegate(this);
    m_contentView->setParentView(this);
    m_pathView->setGeometry(0, 0, frame.width(), frame.height());
    m_pathView->setDelegate(this);
}

PathControl::~PathControl()
{
    // Children outlive this body briefly; nothing may call back into it.
    m_contentView->setDelegate(nullptr);
    m_pathView->setDelegate(nullptr);
}

void PathControl::setPath(const QString &path)
{
    setPath(path, QString());
}

void PathControl::setPath(const QString &path, const QString &root)
{
    // This must come first: it sets the text field's shown width to the whole text, which the next
    // line narrows to the bar, and the lines after it need the new breadcrumb width.
    m_pathView->setPath(path, root);
    m_pathView->textFeild()->setShowW(width());
    m_contentView->resize(m_pathView->width(), m_contentView->height());
    placeContent(PathBarGeometry::initialX(width(), m_pathView->width()));
}

void PathControl::setBackdrop(GradientTextField::Backdrop backdrop)
{
    m_pathView->textFeild()->setBackdrop(backdrop);
}

void PathControl::placeContent(double x)
{
    // The unrounded value is kept so that small moves add up. For -12.4 the widget sits at -12 and
    // the text gets an offset of 12.4.
    m_contentX = x;
    m_contentView->move(int(std::lround(x)), m_contentView->y());
    m_pathView->movex(-x);
}

// With the content at -50, a pointer at 20 in the bar is at 70 in the breadcrumb.
void PathControl::highlightAt(const QPointF &point)
{
    // Bar coordinates to breadcrumb coordinates.
    m_pathView->setMouseEnter(false, point - QPointF(m_contentX, m_contentView->y()));
}

void PathControl::enter(const QPointF &point)
{
    highlightAt(point);
}

void PathControl::moveX(float dx, const QPointF &point)
{
    // Done before scrolling, so the point is converted with the position the breadcrumb had when
    // the move came in.
    highlightAt(point);
    const double x = PathBarGeometry::scrolledX(m_contentX, m_contentView->width(), width(), dx);
    if (x != m_contentX)
        placeContent(x);
}

void PathControl::exit()
{
    m_pathView->setMouseEnter(true, QPointF());
}

void PathControl::goPath()
{
    if (m_delegate)
        m_delegate->goFolder();
}

void PathControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->resize(m_contentView->width(), height());
    m_pathView->resize(m_pathView->width(), height());
    // The text field is a direct child too, so its height follows here along with the buttons.
    for (QWidget *button : m_pathView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        button->resize(button->width(), height());
    m_pathView->textFeild()->setShowW(width());
    // A bar its host made wider or narrower places the path anew, as for its
    // first look; the old place was worked out for the old width.
    if (event->oldSize().isValid() && event->oldSize().width() != width() && !m_pathView->path().isEmpty())
        placeContent(PathBarGeometry::initialX(width(), m_pathView->width()));
}

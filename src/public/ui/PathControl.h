#pragma once

#include "public/ui/GradientTextField.h"
#include "public/ui/MouseMoveViewDelegate.h"
#include "public/ui/PathViewDelegate.h"

#include <QVariant>
#include <QWidget>

class MouseMoveView;
class PathControl;
class PathControlDelegate;
class PathView;

// The path bar of a hovered result row: the item's full path on one line,
// where the folder under the pointer lights up and a double click reveals it.
// A path wider than the bar scrolls sideways as the pointer moves across it.
// Owners make a new bar for each hovered row and throw it away afterwards.
class PathControl : public QWidget, public MouseMoveViewDelegate, public PathViewDelegate
{
    Q_OBJECT
public:
    // How owners find the bar among their subviews.
    static constexpr int tag = 303;

    explicit PathControl(const QRect &frame, QWidget *parent = nullptr);
    ~PathControl() override;

    void setPath(const QString &path);
    // The path without the folder `root` it lies in; see PathView::setPath.
    void setPath(const QString &path, const QString &root);

    // The path's inks for the list it lies on (dark unless told).
    void setBackdrop(GradientTextField::Backdrop backdrop);

    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    // Not owned.
    PathControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(PathControlDelegate *delegate) { m_delegate = delegate; }
    // The row's model object, for the owner.
    QVariant obj() const { return m_obj; }
    void setObj(const QVariant &obj) { m_obj = obj; }

    MouseMoveView *contentView() const { return m_contentView; }
    // The breadcrumb's horizontal position; the widget sits at its rounded value.
    double contentX() const { return m_contentX; }
    PathView *pathView() const { return m_pathView; }

    void enter(const QPointF &point) override;
    void moveX(float dx, const QPointF &point) override;
    void exit() override;
    void goPath() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void highlightAt(const QPointF &point);
    void placeContent(double x);

    MouseMoveView *m_contentView;
    PathView *m_pathView;
    double m_contentX = 0;
    qint64 m_index = 0;
    PathControlDelegate *m_delegate = nullptr;
    QVariant m_obj;
};

/*
 * Lays out a path as one text field with a row of flat buttons over it, whose geometry serves as
 * the hit areas. setPath() splits the path, rebuilds the buttons and sizes the view; m_pathComs,
 * m_buttons and the button tags share the same indexes. setMouseEnter() turns a point into such an
 * index and highlights its text range. A double click travels through eventFilter() to goPath(),
 * which puts m_root back in front before revealing.
 */
#include "public/ui/PathView.h"

#include "platform/ui/Workspace.h"
#include "public/PathBarGeometry.h"
#include "public/ui/GradientTextField.h"
#include "public/ui/PathViewDelegate.h"
#include "public/ui/TextFieldAddation.h"

#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

PathView::PathView(QWidget *parent)
    : QWidget(parent)
    , m_textFeild(new GradientTextField(this))
{
    m_textFeild->move(0, 0);
    setMouseTracking(true);
}

// A text measured at 40.6 with two "i" gives 42.6, and setPath() makes its button 42 wide.
double PathView::titleWidth(const QString &text)
{
    return TextFieldAddation::measureWidth(text, GradientTextField::textFont(), 10000) + text.count(QLatin1Char('i'));
}

QString PathView::path() const
{
    return m_root + m_textFeild->path();
}

void PathView::setPath(const QString &rawPath)
{
    setPath(rawPath, QString());
}

void PathView::setPath(const QString &rawPath, const QString &rawRoot)
{
    // Ranges of components only line up with the text of a normalised path.
    QString path = QDir::cleanPath(rawPath);
    const QString root = rawRoot.isEmpty() ? QString() : QDir::cleanPath(rawRoot);
    m_root.clear();
    // The added slash keeps /a/bc from counting as inside /a/b. For root /a/b and path /a/b/c the
    // text becomes /c; its leading slash stays, so m_root plus the text is the whole path again.
    if (!root.isEmpty() && root != QLatin1String("/") && path.startsWith(root + QLatin1Char('/'))) {
        m_root = root;
        path = path.mid(root.size());
    }
    m_pathComs = PathBarGeometry::components(path);
    m_highlighted = -1;

    // The buttons die at once, so this must not run from inside one of their events.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    int x = 0;
    for (int i = 0; i < m_pathComs.size(); ++i) {
        const int w = int(titleWidth(m_pathComs.at(i)));
        auto *button = new QPushButton(this);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet("QPushButton { border: none; background: transparent; }");
        button->setGeometry(x, 0, w, height());
        button->setProperty("tag", i);
        button->installEventFilter(this);
        // Pointer moves over a button go on up to the content view, which
        // scrolls and highlights.
        button->setMouseTracking(true);
        button->show();
        m_buttons.append(button);
        x += w;
    }

    const int width = int(titleWidth(path));
    m_textFeild->setPath(path);
    resize(width, height());
    m_textFeild->resize(width, height());
    m_textFeild->setShowW(width);
    // Below the buttons, so that they get the pointer events.
    m_textFeild->lower();
}

void PathView::movex(double offset)
{
    m_textFeild->movex(offset);
}

void PathView::setMouseEnter(bool out, const QPointF &point)
{
    int entered = -1;
    if (!out) {
        for (int i = 0; i < m_buttons.size(); ++i) {
            // QRectF counts its edges as inside, so a point on the border of two buttons fits both
            // and the left one wins.
            if (QRectF(m_buttons.at(i)->geometry()).contains(point)) {
                entered = i;
                break;
            }
        }
    }
    m_highlighted = entered;
    if (entered < 0) {
        m_textFeild->setHighlight(0, 0);
        return;
    }
    const auto [start, length] = PathBarGeometry::highlightRange(m_pathComs, entered);
    m_textFeild->setHighlight(start, length);
}

void PathView::goPath(int tag, int clickCount)
{
    // A queued double click can arrive after setPath() has installed a shorter path, so the tag is
    // checked against the current components.
    if (clickCount != 2 || tag < 0 || tag >= m_pathComs.size())
        return;
    Workspace::revealPath(m_root + PathBarGeometry::prefix(m_pathComs, tag));
    if (m_delegate)
        m_delegate->goPath();
}

bool PathView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // After the call the owner usually throws the bar away, so not
            // from inside the button's own event.
            const int tag = watched->property("tag").toInt();
            // The tag is read beforehand because the button may be gone when the call runs. With
            // this view as context, Qt drops the call if the view is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, tag] { goPath(tag, 2); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

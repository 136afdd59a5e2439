#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

class GradientTextField;
class PathViewDelegate;
class QPushButton;

// The breadcrumb of the path bar: the path text with one invisible button per
// component. The component under the pointer lights up; a double click on one
// reveals that folder in the file manager.
class PathView : public QWidget
{
    Q_OBJECT
public:
    explicit PathView(QWidget *parent = nullptr);

    // Width of a text in the path font, 1 pt wider per lowercase "i" (the
    // narrow letter is otherwise too tight to hit). Views use the whole part.
    static double titleWidth(const QString &text);

    // Shows an absolute path; the view becomes as wide as the text.
    void setPath(const QString &path);
    // Shows the path without the folder `root` it lies in (a narrow bar reads
    // the part that tells copies apart); a double click still reveals the
    // real folder.
    void setPath(const QString &path, const QString &root);
    // The whole path, root included.
    QString path() const;
    QStringList pathComs() const { return m_pathComs; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    GradientTextField *textFeild() const { return m_textFeild; }

    // Not owned.
    PathViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PathViewDelegate *delegate) { m_delegate = delegate; }

    // Passes the scroll offset on to the text.
    void movex(double offset);
    // Lights up the component under the point (this view's coordinates), or
    // none when the pointer is out.
    void setMouseEnter(bool out, const QPointF &point);
    // Index of the lit component, -1 for none.
    int highlighted() const { return m_highlighted; }

    // A click on component `tag`; only a double click reveals its folder.
    void goPath(int tag, int clickCount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GradientTextField *m_textFeild;
    QStringList m_pathComs;
    QList<QPushButton *> m_buttons;
    PathViewDelegate *m_delegate = nullptr;
    int m_highlighted = -1;
    // Left out of the text, empty for none.
    QString m_root;
};

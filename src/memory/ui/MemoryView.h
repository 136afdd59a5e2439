#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;

// The animated memory pie: two slices (free and used) around the view's
// centre. setData() shows fractions at once; setNewData() animates from the
// last immediate ones, 0.001 every 0.01 s, and then tells the delegate
// `animateEnd` (an invokable without arguments) once.
class MemoryView : public QWidget
{
    Q_OBJECT
public:
    explicit MemoryView(QWidget *parent = nullptr);

    void setData(const QList<float> &fractions);
    void setNewData(const QList<float> &fractions);
    // One animation tick.
    void animate(QTimer *timer = nullptr);

    QList<float> dataSource() const { return m_dataSource; }
    QList<float> oldDataSource() const { return m_oldDataSource; }
    void setOldDataSource(const QList<float> &fractions) { m_oldDataSource = fractions; }
    QList<float> drawData() const { return {m_drawData[0], m_drawData[1]}; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QTimer *timer() const { return m_timer; }
    const QList<QColor> &colors() const { return m_colors; }
    // The middle of the view.
    QPointF circleCentrePoint() const { return QPointF(width() / 2.0, height() / 2.0); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopTimer();

    QList<QColor> m_colors;
    float m_drawData[4] = {0, 0, 0, 0};
    QList<float> m_dataSource;
    QPointer<QObject> m_delegate;
    QList<float> m_oldDataSource;
    QTimer *m_timer = nullptr;
};

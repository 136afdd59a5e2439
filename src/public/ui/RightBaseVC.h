#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Base of the right-hand result panes of the device-junk and extension
// screens; every operation does nothing here.
class RightBaseVC : public QObject
{
    Q_OBJECT
public:
    explicit RightBaseVC(QObject *parent = nullptr);
    ~RightBaseVC() override;

    QWidget *view() const { return m_view; }
    void setView(QWidget *view) { m_view = view; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    virtual void updateIndex() { }
    // Refresh after check marks changed.
    virtual void updateWithCheck() { }
    virtual void update() { }

private:
    QPointer<QWidget> m_view;
    QPointer<QObject> m_delegate;
    qint64 m_index = 0;
};

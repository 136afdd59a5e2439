#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

// Base of the file-list panes that show one module's results. A host keeps
// its panes by module, shows a pane's view and then sends it
// setScrollViewHidden(true) and update(); every operation does nothing here.
class DetailBaseViewController : public QObject
{
    Q_OBJECT
public:
    explicit DetailBaseViewController(QObject *parent = nullptr);
    ~DetailBaseViewController() override;

    // The pane's view; the pane deletes it when it goes, unless the view went first.
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);

    QVariant module() const { return m_module; }
    void setModule(const QVariant &module) { m_module = module; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // The row under the mouse, -1 for none.
    qint64 currentRow() const { return m_currentRow; }
    void setCurrentRow(qint64 row) { m_currentRow = row; }

    // Reload from the engine's current results.
    virtual void update() { }
    // The pane becomes visible.
    virtual void enter() { }
    // Back to the first look after a new scan.
    virtual void resetUI() { }
    // Open every group of an outline pane.
    virtual void expandOutline() { }
    virtual void setScrollViewHidden(bool hidden) { Q_UNUSED(hidden); }

private:
    QPointer<QWidget> m_view;
    QVariant m_module;
    qint64 m_index = 0;
    QPointer<QObject> m_delegate;
    qint64 m_currentRow = -1;
};

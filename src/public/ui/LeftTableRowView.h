#pragma once

#include <QPointer>
#include <QVariant>

#include "public/ui/TableRowView.h"

// A row of the tool list: a separator line along its bottom (unless `noline`)
// and a dark fill above that line while selected.
class LeftTableRowView : public TableRowView
{
    Q_OBJECT
public:
    explicit LeftTableRowView(QWidget *parent = nullptr);

    // Kept for the list controller; the row itself does not use them.
    bool last() const { return m_last; }
    void setLast(bool last) { m_last = last; }
    bool noline() const { return m_noline; }
    void setNoline(bool noline);
    bool right() const { return m_right; }
    void setRight(bool right) { m_right = right; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QVariant obj() const { return m_obj; }
    void setObj(const QVariant &obj) { m_obj = obj; }

protected:
    void drawBackground(QPainter &painter, const QRect &dirty) override;
    void drawSelection(QPainter &painter, const QRect &dirty) override;

private:
    bool m_last = false;
    bool m_noline = false;
    bool m_right = false;
    qint64 m_index = 0;
    QPointer<QObject> m_delegate;
    QVariant m_obj;
};

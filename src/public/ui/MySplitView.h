#pragma once

#include <QPixmap>
#include <QSplitter>

// A split view with 7-point dividers, each drawn as "dup-drag-icon" centred
// across the divider and stretched along it.
class MySplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit MySplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Where the divider image goes inside a divider rectangle.
    QRectF dividerImageRect(const QRectF &divider) const;

protected:
    QSplitterHandle *createHandle() override;

private:
    QPixmap m_dragIcon;
};

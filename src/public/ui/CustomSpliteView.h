#pragma once

#include <QSplitter>

// A split view whose dividers are the "split" image tiled.
class CustomSpliteView : public QSplitter
{
    Q_OBJECT
public:
    explicit CustomSpliteView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
};

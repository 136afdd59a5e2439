#pragma once

#include <QWidget>

// The help panel of a module: "hepl-panel" tiled over the area to redraw.
class ModuleInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleInfoView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

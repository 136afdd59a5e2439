#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// One interface image: its name (exactly as the screens ask for it), its size
// in points and how to paint it. The generator paints each at twice its size.
struct ImageRecipe
{
    QString name;
    QSize size;
    std::function<void(QPainter &, const QRectF &)> paint;
};

// Every image of the application, in one table.
std::vector<ImageRecipe> imageTable();

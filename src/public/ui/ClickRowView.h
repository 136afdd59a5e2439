#pragma once

#include <QWidget>
#include <functional>

// A row of a category or group list: a left click anywhere on it that no
// child control takes (such as the row's check box) selects it.
class ClickRowView : public QWidget
{
    Q_OBJECT
public:
    ClickRowView(QWidget *parent, std::function<void()> clicked);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_clicked;
};

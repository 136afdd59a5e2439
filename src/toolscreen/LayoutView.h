#pragma once

#include <QWidget>
#include <functional>

// A view whose owner places its children by hand: it calls the owner's
// layout function whenever it changes size.
class LayoutView : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutView(QWidget *parent = nullptr, std::function<void()> layout = {});
    void setLayoutFunction(std::function<void()> layout) { m_layout = std::move(layout); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> m_layout;
};

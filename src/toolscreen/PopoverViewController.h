#pragma once

#include <QWidget>

class QLabel;

// The two-step help of a result pane's help button ("1. Click here",
// "2. Find and remove it"), shown as a small dark popover under the button
// and gone at the next click elsewhere. Tool screens make one on first use
// and toggle it from their button.
class PopoverViewController : public QWidget
{
    Q_OBJECT
public:
    explicit PopoverViewController(QWidget *parent = nullptr);

    QLabel *oneLabel() const { return m_oneLabel; }
    QLabel *twoLabel() const { return m_twoLabel; }

    // Closes the popover when it shows; otherwise shows it under the sender.
    void toggleUnder(QWidget *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_oneLabel = nullptr;
    QLabel *m_twoLabel = nullptr;
};

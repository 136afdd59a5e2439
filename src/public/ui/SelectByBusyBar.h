#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The line a results page shows while Select By Smart works off the main
// thread: what it is doing and a Stop, then, after a Stop, that it stopped.
class SelectByBusyBar : public QWidget
{
    Q_OBJECT
public:
    explicit SelectByBusyBar(QWidget *parent = nullptr);

    void showWorking();
    void showStopped();
    // Hides the line, as after a run that ended with its ticks.
    void clear();
    bool isWorking() const { return m_working; }
    QLabel *text() const { return m_text; }
    QPushButton *stopButton() const { return m_stop; }

signals:
    void stopClicked();

private:
    void fit();

    QLabel *m_text;
    QPushButton *m_stop;
    bool m_working = false;
};

#pragma once

#include <QWidget>

class QLabel;

// The small help shown from the drop area's help button: where the home
// folder is and what to click.
class HomeHelpViewController : public QWidget
{
    Q_OBJECT
public:
    explicit HomeHelpViewController(QWidget *parent = nullptr);

    QLabel *oneText() const { return m_oneText; }
    QLabel *twoText() const { return m_twoText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_oneText = nullptr;
    QLabel *m_twoText = nullptr;
};

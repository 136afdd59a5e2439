#pragma once

#include <QWidget>

class QLabel;

// Lies over the main window's pages while the start finishes what an
// earlier Moravel left unfinished, keeping the tools out of reach until it
// is done (StartRecovery). It says so once the work has taken a moment: a
// start with nothing left over ends before anything is seen.
class FinishingWorkPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FinishingWorkPanel(QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *detail() const { return m_detail; }
    bool revealed() const { return m_revealed; }
    static constexpr int revealAfterMs = 250;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reveal();

    bool m_revealed = false;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
};

#pragma once

#include <QWidget>

class ImageButton;
class QLabel;
class QPushButton;
class QSlider;

// The similar-photos page of the settings window: group by capture time, by
// look, or both ("SWEEP_MODE" 2, 0 or 3; never 1), the time interval
// ("SWEEP_TIME", an index of the interval table) and the matching level
// ("SWEEP_SLIMIAR" 0 Low, 1 Medium, 2 High). Every change is stored at once;
// the next scan reads it. One box always stays on, and each slider is enabled
// exactly while its box is on.
class SweepSettingVC : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeIndex = 3;
    static constexpr int kLastTimeIndex = 13;

    explicit SweepSettingVC(QWidget *parent = nullptr);

    // Box actions, after the box has changed its state.
    void onTimer();
    void onSimliar();
    void onTimrSlider();
    void inSimliarSkider();
    void onReset();

    void setMode();
    // "Low", "High", else "Medium", in the interface language.
    static QString hisType(qint64 level);
    static void saveSweepMode(qint64 mode);

    ImageButton *timeCheck() const { return m_timeCheck; }
    ImageButton *simliarCheck() const { return m_simliarCheck; }
    QSlider *timeSlider() const { return m_timeSlider; }
    QSlider *slimliarSlider() const { return m_slimliarSlider; }
    QLabel *timeText() const { return m_timeText; }
    QLabel *sliarText() const { return m_sliarText; }
    QPushButton *resetButton() const { return m_resetButton; }

private:
    QLabel *m_titleLabel;
    QLabel *m_destLabel;
    QLabel *m_timeTitle;
    QLabel *m_timeDest;
    QLabel *m_simarTitle;
    QLabel *m_simliarDest;
    ImageButton *m_timeCheck;
    ImageButton *m_simliarCheck;
    QSlider *m_timeSlider;
    QSlider *m_slimliarSlider;
    QLabel *m_timeText;
    QLabel *m_sliarText;
    QPushButton *m_resetButton;
};

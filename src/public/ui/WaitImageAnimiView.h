#pragma once

#include "public/ui/ImageView.h"

class QTimer;

// The four-frame waiting animation of list rows, one frame every 0.2 s.
class WaitImageAnimiView : public ImageView
{
    Q_OBJECT
public:
    explicit WaitImageAnimiView(QWidget *parent = nullptr);

    qint64 index() const { return m_index; }
    // Starts at the given frame; the image changes at the first tick.
    void startAnimi(qint64 frame);
    void stopAnimi();
    bool isAnimating() const { return m_timer != nullptr; }
    void tick();

    static QString frameImageName(qint64 frame);

private:
    qint64 m_index = 0;
    QTimer *m_timer = nullptr;
};

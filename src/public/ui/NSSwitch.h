#pragma once

#include <QPointer>
#include <QWidget>

class ImageView;
class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;
class QPushButton;
class SwitchBkView;
class SwitchBkView2;

// The ON/OFF slide switch of list rows ("OFF" left, "ON" right, a track and a
// knob between them). A click toggles it, tells the delegate `onSwitch`
// (a slot taking an NSSwitch*) at once and slides to the new look in 0.2 s;
// setState shows a state at once and tells nobody. Its tag is always 103.
class NSSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit NSSwitch(QWidget *parent = nullptr);

    int tag() const { return 103; }
    bool state() const { return m_on; }
    void setState(bool on);
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    // Builds the parts for the current size; only the first call builds.
    void loadParts();
    bool loadUI() const { return m_loadUI; }

    SwitchBkView *activeBk() const { return m_activeBk; }
    SwitchBkView *noAciveBK() const { return m_noAciveBK; }
    ImageView *scrollImage() const { return m_scrollImage; }
    QLabel *leftText() const { return m_leftText; }
    QLabel *rightText() const { return m_rightText; }
    QPushButton *clickArea() const { return m_clickArea; }
    // Opacity of the "on" track.
    qreal activeOpacity() const;
    bool isAnimating() const;

public slots:
    void onPush();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QRect knobFrame(bool on) const;
    QRect noActiveFrame(bool on) const;
    void showLook(bool on);
    void setLabelColours(bool on);

    bool m_on = false;
    bool m_loadUI = false;
    QPointer<QObject> m_delegate;
    qint64 m_index = 0;
    QWidget *m_plainBk = nullptr;
    SwitchBkView2 *m_secondBk = nullptr;
    SwitchBkView *m_activeBk = nullptr;
    SwitchBkView *m_noAciveBK = nullptr;
    QGraphicsOpacityEffect *m_activeOpacity = nullptr;
    ImageView *m_scrollImage = nullptr;
    QLabel *m_leftText = nullptr;
    QLabel *m_rightText = nullptr;
    QPushButton *m_clickArea = nullptr;
    QParallelAnimationGroup *m_animation = nullptr;
};

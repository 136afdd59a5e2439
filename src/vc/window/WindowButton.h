#pragma once

#include <QAbstractButton>

// A button of the custom title bar (close, minimise, full screen), 18 x 18,
// drawn from five images: active, window not key, disabled, pressed, rollover.
class WindowButton : public QAbstractButton
{
    Q_OBJECT

public:
    // prefix: "exit-", "min-" or "max-".
    explicit WindowButton(const QString &prefix, QWidget *parent = nullptr);

    QString prefix() const { return m_prefix; }
    // The image the button shows in its current state.
    QString currentImageName() const;
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_prefix;
    bool m_hovered = false;
};

#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class LanguageSettingVC;

// The sheet that holds the language chooser over the main window: it covers
// the window's content with a dimmed layer and shows the chooser on a card
// in the middle, with a close control. While it is up, the window's Tools
// items have no actions (the owner's setMenuItem).
class LanguageChooserSheet : public QWidget
{
    Q_OBJECT

public:
    // Covers `window`, following its size.
    explicit LanguageChooserSheet(QWidget *window);

    // Replaces the chooser shown on the card (the sheet owns it).
    void setChooser(LanguageSettingVC *chooser);
    LanguageSettingVC *chooser() const { return m_chooser; }
    QAbstractButton *closeButton() const { return m_close; }
    bool isShown() const { return isVisible(); }

    void begin();
    void end();

signals:
    void began();
    void ended();
    // The close control was clicked.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QWidget *m_card = nullptr;
    QAbstractButton *m_close = nullptr;
    QPointer<LanguageSettingVC> m_chooser;
};

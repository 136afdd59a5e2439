#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The interface-language chooser: English, Japanese and Chinese, a mark on
// the chosen one, and OK, which asks to restart Moravel in that language.
class LanguageSettingVC : public QWidget
{
    Q_OBJECT

public:
    explicit LanguageSettingVC(QWidget *parent = nullptr);

    void onEnglish();
    void onJapen();
    void onChese();
    void onChoose();
    // The restart question; on "Restart Moravel" the choice is stored and
    // Moravel starts again in it.
    void showAlert();

    QString chooseLanguage() const { return m_chooseLanguage; }
    QPushButton *chooseButton() const { return m_chooseButton; }
    // The row of "en", "ja" or "zh-Hans"; its mark has the object name "mark".
    QWidget *rowView(const QString &code) const;
    bool isMarked(const QString &code) const;

signals:
    // The restart was confirmed: whoever shows the chooser puts it away.
    void restartConfirmed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &code);

    QString m_chooseLanguage;
    QLabel *m_titleText = nullptr;
    QWidget *m_enView = nullptr;
    QWidget *m_jaView = nullptr;
    QWidget *m_chView = nullptr;
    QPushButton *m_chooseButton = nullptr;
};

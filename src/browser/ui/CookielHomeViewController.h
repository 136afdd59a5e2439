#pragma once

#include <QWidget>

class CookiesViewController;
class ImageButton;
class QLabel;

// The home-folder prompt of the cookies page: asks for the home folder
// itself (not a folder above it) and keeps a bookmark of it. The page hears
// selectFileFinish, then selectFileSuccess.
class CookielHomeViewController : public QWidget
{
    Q_OBJECT
public:
    explicit CookielHomeViewController(QWidget *parent = nullptr);

    // Not owned.
    CookiesViewController *delegate() const { return m_delegate; }
    void setDelegate(CookiesViewController *delegate) { m_delegate = delegate; }

    // The prompt's button: through the page, which reads the browsers again after a grant.
    void onHome();
    void openPanel();

    QLabel *desText() const { return m_desText; }
    ImageButton *homeButton() const { return m_homeButton; }
    QLabel *warningText() const { return m_warningText; }

private:
    CookiesViewController *m_delegate = nullptr;
    QLabel *m_desText;
    ImageButton *m_homeButton;
    QLabel *m_warningText;
};

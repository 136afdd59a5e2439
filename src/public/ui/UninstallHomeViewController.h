#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class ImageButton;
class UninstallHomeDelegate;

// The grant screen: asks the user to choose the home folder once in an open
// panel, checks the choice and keeps a bookmark of it. It changes no setting
// and posts nothing itself; its host reacts to the call-backs.
class UninstallHomeViewController : public QWidget
{
    Q_OBJECT
public:
    explicit UninstallHomeViewController(QWidget *parent = nullptr);

    // Not owned.
    UninstallHomeDelegate *delegate() const { return m_delegate; }
    void setDelegate(UninstallHomeDelegate *delegate) { m_delegate = delegate; }

    // Whether the open panel lets the user confirm this folder.
    bool shouldEnableURL(const QString &path) const;

    // The application delegate's setUrlStr: told the granted folder's URL
    // text after each stored grant. Empty: nobody is told.
    static void setUrlStrHandler(std::function<void(const QString &url)> handler);
    // Tells the handler, when there is one; for other prompts that grant the home.
    static void tellUrlStr(const QString &url);

    QLabel *desText() const { return m_desText; }
    ImageButton *proceedButton() const { return m_proceedButton; }
    QLabel *buttonText() const { return m_buttonText; }
    QLabel *warningText() const { return m_warningText; }

public slots:
    // The proceed button.
    void onHome();
    void openPanel();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void answer(const QStringList &chosen);
    void showWarning();

    UninstallHomeDelegate *m_delegate = nullptr;
    QLabel *m_homeImage = nullptr;
    QLabel *m_desText = nullptr;
    ImageButton *m_proceedButton = nullptr;
    QLabel *m_buttonText = nullptr;
    QLabel *m_warningText = nullptr;
};

#pragma once

#include <QStringList>
#include <QWidget>

class CookielHomeViewController;
class ImageButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;

// The settings page of the cookies to keep: the cookie domains found in the
// browsers beside the kept list, moves both ways, default domains from a
// menu, entries typed by hand, and one box for all default domains. Every
// change of the kept list (the settings model's, edited under its lock) is
// written at once to "Keep_Cookie". Without home-folder access the page
// shows a prompt instead. Main thread only, but the re-read of the browsers
// after a grant made here.
class CookiesViewController : public QWidget
{
    Q_OBJECT
public:
    explicit CookiesViewController(QWidget *parent = nullptr);
    ~CookiesViewController() override;

    QStringList cookie() const { return m_cookie; }
    void setCookie(const QStringList &cookie);

    // Row moves: found to kept, kept to found.
    void onLeft(int row);
    void onRight(int row);
    // Removes the selected kept entry.
    void onReduce();
    void onAllCheck(bool checked);
    // The add menu: item 1 opens the manual entry, item i from 3 adds default i - 1.
    QMenu *deleteMenu() const { return m_deleteMenu; }
    void addCookieAt(int menuIndex);
    void addMannual();
    void onMannualText();
    void onMannuallOK();
    void onMannuallCancel();
    // Grant from the page: re-reads the browsers' cookie domains.
    void onFileSelect();
    // The prompt's call-backs.
    void selectFileFinish();
    void selectFileSuccess();

    QListWidget *deleteTableView() const { return m_deleteTableView; }
    QListWidget *keepTableView() const { return m_keepTableView; }
    QCheckBox *allCheck() const { return m_allCheck; }
    QLineEdit *mannualText() const { return m_mannualText; }
    QWidget *manuualView() const { return m_manuualView; }
    QWidget *cookieView() const { return m_cookieView; }
    QWidget *selectFileView() const { return m_selectFile; }
    CookielHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    // The move button of a row, shown while the row is hovered; nullptr for no row.
    ImageButton *moveButton(bool keptList, int row) const;
    void enterRow(bool keptList, int row);
    void exitRow(bool keptList, int row);
    int currentRow() const { return m_currentRow; }
    int currentRow2() const { return m_currentRow2; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadLists();
    void writeKeepCookie();
    void fillMenu();
    void addEntry(const QString &text);
    void showLists();

    QStringList m_cookie;
    int m_currentRow = -1;
    int m_currentRow2 = -1;

    QWidget *m_cookieView;
    QWidget *m_selectFile;
    CookielHomeViewController *m_homeFolderVC = nullptr;
    QListWidget *m_deleteTableView;
    QListWidget *m_keepTableView;
    ImageButton *m_deleteButton;
    ImageButton *m_reduceButton;
    ImageButton *m_foundMoveButton = nullptr;
    ImageButton *m_keepMoveButton = nullptr;
    QMenu *m_deleteMenu;
    QWidget *m_manuualView;
    QLineEdit *m_mannualText;
    QCheckBox *m_allCheck;
};

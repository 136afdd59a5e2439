#pragma once

#include <QMainWindow>
#include <functional>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSizeGrip;
class MoveWindowImageView;
class ToolListView;
class WindowButton;

// The main window: a frameless window with a taller title bar of its own
// (window buttons, the current tool's caption, the back-to-one-click button,
// the title and the screen's title-bar area) over two pages: the tool area
// (tool list on the left; the screen's top, content and bottom areas on the
// right) and the one-click page. It only arranges; AppDelegate decides.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int titleBarHeight = 44;

    explicit MainWindow(QWidget *parent = nullptr);

    MoveWindowImageView *backgroundImage() const { return m_background; }
    ToolListView *tableView() const { return m_tableView; }
    QWidget *leftView() const { return m_leftView; }
    QWidget *rightView() const { return m_rightView; }
    QWidget *contentView() const { return m_contentView; }
    QWidget *topView() const { return m_topView; }
    QWidget *bottomView() const { return m_bottomView; }
    QWidget *wcContentTopView() const { return m_wcContentTopView; }
    QWidget *detailView() const { return m_detailView; }
    QWidget *scanView() const { return m_scanView; }
    QWidget *windowButtonView() const { return m_windowButtonView; }
    QAbstractButton *backScanButton() const { return m_backScanButton; }
    QLabel *cleanupText() const { return m_cleanupText; }
    QLabel *titleText() const { return m_titleText; }
    QWidget *overlay() const { return m_overlay; }

    // Close, minimise and full screen in the title bar.
    void buildWindowButtons();
    QList<WindowButton *> windowButtons() const { return m_windowButtons; }

    void setTitle(const QString &title);
    void setBackTitle(const QString &title);

    // Puts the view into the area, sized to it; nullptr leaves the area empty.
    static void install(QWidget *area, QWidget *view);
    // Takes the view out of whatever area holds it.
    static void uninstall(QWidget *view);

    // Home-folder access missing: no list strip, the title over the whole window.
    void setShowHome(bool home);

    // The one-click page's content (built once by its owner).
    void setScanPage(QWidget *page);
    void showDetailPage();
    void showScanPage();

    // A view over the whole body below the title bar (the home-folder grant).
    void setOverlay(QWidget *view);
    void removeOverlay();

    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

signals:
    void backScanClicked();
    // The close button or the window manager closed the window.
    void closed();
    void quitRequested();
    // The window became the active one.
    void becameKey();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeArea(QWidget *parent, const char *name);
    void placeFloating();
    bool stripShown() const;

    MoveWindowImageView *m_background = nullptr;
    QWidget *m_windowButtonView = nullptr;
    QList<WindowButton *> m_windowButtons;
    QLabel *m_cleanupText = nullptr;
    QAbstractButton *m_backScanButton = nullptr;
    QLabel *m_titleText = nullptr;
    QWidget *m_wcContentTopView = nullptr;
    QWidget *m_body = nullptr;
    QGridLayout *m_bodyLayout = nullptr;
    QWidget *m_detailView = nullptr;
    QWidget *m_scanView = nullptr;
    QWidget *m_leftView = nullptr;
    ToolListView *m_tableView = nullptr;
    QWidget *m_rightView = nullptr;
    QWidget *m_topView = nullptr;
    QWidget *m_contentView = nullptr;
    QWidget *m_bottomView = nullptr;
    QWidget *m_overlay = nullptr;
    QSizeGrip *m_sizeGrip = nullptr;
    QHBoxLayout *m_ruleLayout = nullptr;
    bool m_resizable = true;
    std::function<bool()> m_closeGuard;
};

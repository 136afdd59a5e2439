#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "public/ui/DragViewDelegate.h"

class DragView;
class ImageButton;
class ImageView;
class QLabel;
class QTimer;
class ToolScreenDelegate;
class TransformedImageView;
class UnistallViewController;

// The uninstaller's start page: a drop area for applications, a button that
// picks them in an open panel, and the switch of the Trash watcher. Every
// choice goes to the screen as a list of paths; a hand-over that is not an
// application shows a notice. While shown it turns and pulses its image on
// the shell's shared angle and pulse. Main thread only.
class AppSelectViewController : public QWidget, public DragViewDelegate
{
    Q_OBJECT
public:
    explicit AppSelectViewController(QWidget *parent = nullptr);
    ~AppSelectViewController() override;

    UnistallViewController *delegate() const { return m_delegate; }
    void setDelegate(UnistallViewController *delegate) { m_delegate = delegate; }
    // Owns the shared angle and pulse; not owned.
    void setShell(ToolScreenDelegate *shell) { m_shell = shell; }
    // Switches the watcher itself; stores and login item are done here.
    void setTrashWatcherSwitch(std::function<void(bool)> watcher) { m_watcher = std::move(watcher); }

    void startAnimi();
    void stopAnimi();
    void animi();
    bool isAnimating() const { return m_timer != nullptr; }
    bool addAlpha() const { return m_addAlpha; }

    // DragViewDelegate
    void enter() override;
    void exit() override;
    void addURLFromDrag(const QUrl &url) override;

    void onSelectFile();
    void onSettingDemo();
    // Shows the switch as "Kestrune" now stands.
    void refreshSwitch();

    void setPathText(const QString &text);

    // Parts, for tests.
    DragView *dragView() const { return m_dragView; }
    QWidget *bounceView() const { return m_bounceView; }
    QWidget *warningView() const { return m_warningView; }
    QLabel *pathLabel() const { return m_pathLabel; }
    ImageButton *selectButton() const { return m_selectButton; }
    ImageButton *uninstallDemoButton() const { return m_uninstallDemoButton; }
    QLabel *uninstallDemText() const { return m_uninstallDemText; }
    QWidget *animiImage() const { return m_animiImage; }
    TransformedImageView *animiImageView() const { return m_animiImageView; }

    // The switch of both the page and the screen: stores "Kestrune", turns
    // the login item and the watcher on or off.
    static void switchTrashWatcher(bool on, const std::function<void(bool)> &watcher);
    // The open panel that picks applications, in the applications folder;
    // empty when cancelled.
    static QStringList chooseApplications(QWidget *window);
    // The switch's box and its text, as the page and the screen both show
    // them; the caller connects the box.
    static ImageButton *makeSwitchButton(QWidget *parent, const QString &name);
    static QLabel *makeSwitchText(QWidget *parent);
    // Shows `button` as "Kestrune" now stands.
    static void showSwitch(ImageButton *button);

private:
    void build();
    void handOver(const QStringList &paths);

    UnistallViewController *m_delegate = nullptr;
    ToolScreenDelegate *m_shell = nullptr;
    std::function<void(bool)> m_watcher;
    QTimer *m_timer = nullptr;
    bool m_addAlpha = false;

    DragView *m_dragView = nullptr;
    QWidget *m_bounceView = nullptr;
    QWidget *m_warningView = nullptr;
    QLabel *m_warningText = nullptr;
    QWidget *m_animiImage = nullptr;
    TransformedImageView *m_animiImageView = nullptr;
    ImageView *m_imageView = nullptr;
    QLabel *m_titleView = nullptr;
    QLabel *m_detailView = nullptr;
    QLabel *m_addText = nullptr;
    QLabel *m_pathLabel = nullptr;
    ImageButton *m_selectButton = nullptr;
    ImageButton *m_uninstallDemoButton = nullptr;
    QLabel *m_uninstallDemText = nullptr;
};

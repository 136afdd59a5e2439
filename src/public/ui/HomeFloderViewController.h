#pragma once

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "public/ui/DragViewDelegate.h"

class BounceView;
class DragView;
class HomeFloderDelegate;
class HomeHelpViewController;
class ImageButton;
class QLabel;
class TransformedImageView;

// The drop area: an animated target on which the user drops folders (or
// files), or clicks to pick them in an open panel. The selection panel shows
// it while its list is empty and takes the paths from it.
class HomeFloderViewController : public QWidget, public DragViewDelegate
{
    Q_OBJECT
public:
    explicit HomeFloderViewController(QWidget *parent = nullptr);
    ~HomeFloderViewController() override;

    // Not owned.
    HomeFloderDelegate *delegate() const { return m_delegate; }
    void setDelegate(HomeFloderDelegate *delegate) { m_delegate = delegate; }
    // The area collects folders for a list (the selection panel's role).
    bool folder() const { return m_folder; }
    void setFolder(bool folder);
    // Files are taken as well as folders.
    bool supportFile() const { return m_supportFile; }
    void setSupportFile(bool supportFile);
    // The ink of "Add or Drop Folder", for the page the panel lies on; the
    // desktop's own until set.
    void setAddTextColor(const QColor &color);
    bool noAnimi() const { return m_noAnimi; }
    void setNoAnimi(bool noAnimi) { m_noAnimi = noAnimi; }

    // The animation shared by every drop area: the ring's angle, turned 2
    // degrees per tick, and the pulse's opacity.
    static qint64 degree();
    static void addForRotateDegree();
    static float alpha();
    static void setAlpha(float alpha);

    bool isAnimating() const { return m_timer.isActive(); }
    DragView *dragView() const { return m_dragView; }
    BounceView *bounceView() const { return m_bounceView; }
    ImageButton *helpButton() const { return m_helpButton; }
    QLabel *addText() const { return m_addText; }
    QWidget *popover() const { return m_popover; }
    // The ring's image name, as the drag state sets it.
    QString ringImageName() const { return m_ringImageName; }

    // DragViewDelegate
    void enter() override;
    void exit() override;
    void addURLFromDrag(const QUrl &url) override;

public slots:
    // A click on the area.
    void onSelectFile();
    void openPanel();
    // The help button.
    void onPopup(QWidget *sender);
    void startAnimi();
    void stopAnimi();
    void animi();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setRingImage(const QString &name);
    void layoutInfo();
    void sendPaths(const QStringList &paths);

    HomeFloderDelegate *m_delegate = nullptr;
    bool m_folder = false;
    bool m_supportFile = false;
    bool m_noAnimi = false;
    bool m_addAlpha = false;
    qint64 m_count = 0;
    bool m_one = false;
    QTimer m_timer;
    QString m_ringImageName;

    DragView *m_dragView = nullptr;
    QWidget *m_animiImage = nullptr;
    TransformedImageView *m_animiImageView = nullptr;
    QLabel *m_tmpImageView = nullptr;
    QLabel *m_homeImage = nullptr;
    QLabel *m_addText = nullptr;
    QLabel *m_warningText = nullptr;
    QWidget *m_infoParentView = nullptr;
    QLabel *m_infoText = nullptr;
    ImageButton *m_helpButton = nullptr;
    BounceView *m_bounceView = nullptr;
    QWidget *m_popover = nullptr;
    QColor m_addTextColor;
};

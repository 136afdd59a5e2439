#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>

#include "public/RunLoopClock.h"
#include "vc/InfoViewController.h"
#include "vc/MenuVC.h"

class QSystemTrayIcon;
class QWidget;

// The status-bar item: an icon in the system tray that opens a popover with
// the given content. Where the desktop has no tray the item still exists (and
// says what it would show) but nothing appears on screen until a tray host
// comes: the item looks for one every second and docks its icon there.
class JoStatusItemPopup : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of the content.
    JoStatusItemPopup(QWidget *content, const QString &image, const QString &alternateImage, QObject *parent = nullptr,
        RunLoopClock &clock = RunLoopClock::main());
    ~JoStatusItemPopup() override;

    // The popover's content (the application delegate's popup content).
    QWidget *content() const { return m_content; }
    QString imageName() const { return m_image; }
    // The highlighted icon; the normal one when none was given.
    QString alternateImageName() const { return m_alternateImage.isEmpty() ? m_image : m_alternateImage; }
    QString toolTip() const;
    // In the status bar (until removeMenu).
    bool isInStatusBar() const { return m_inStatusBar; }
    // The tray icon, nullptr while the desktop has had no tray.
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Takes the item out of the status bar.
    void removeMenu();
    // The window a tray host embeds the icon in (an XEmbed tray's): hiding
    // the application's windows must leave it, or the icon goes with them.
    static bool isItemWindow(const QWidget *window);
    // While in the status bar: docks the icon again if its window was
    // hidden all the same.
    void keepShown();
    void showPopover();
    void hidePopover();
    // The popover, nullptr until it was first opened; shown while open.
    QWidget *popover() const { return m_popover; }
    bool isPopoverShown() const;
    // The highlight: on while the popover is open.
    bool isActive() const { return isPopoverShown(); }

    // A small window below the item saying how much the last free gained;
    // closes by itself after 2 s and never opens while the popover is open.
    void showInfoPopover(double freedPages);
    void hideInfoPopover();
    // nullptr until first shown.
    InfoViewController *infoPopover() const { return m_infoVC; }
    bool isInfoPopoverShown() const;
    // "Free memory: 1.5 MB" for pages of 4096 bytes.
    static QString infoText(double pages);

    // The memory and network readout, refreshed every second. A tray icon
    // holds no widget, so the readout (highlighted while the popover is
    // open) is painted into the icon and its texts also go to the tool tip.
    // Most Linux trays give a square slot, where the readout would shrink
    // to an unreadable strip: there the icon is the memory ring.
    void setReadout(const QString &download, const QString &upload, const QString &freeMemory, float usedFraction);
    QString downloadText() const { return m_download; }
    QString uploadText() const { return m_upload; }
    QString freeMemoryText() const { return m_freeMemory; }
    float usedFraction() const { return m_usedFraction; }
    // The painted readout; null until the first readout.
    QPixmap readoutImage() const { return m_readoutImage; }
    // The size of the tray's slot for the icon (invalid when the tray does
    // not say, which is taken as square).
    QSize slotSize() const;
    // Stands in for the tray's answer (tests, and trays that report late).
    void setSlotSize(const QSize &slot);
    // What the tray shows now: the wide readout or the ring.
    bool showsWideReadout() const { return m_showsWide; }
    MenuVC *menuVC() const { return m_menuVC.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTray();
    void paintReadout();

    static constexpr int trayPollMs = 1000;
    QPoint belowItem(const QSize &size) const;

    QString m_image;
    QString m_alternateImage;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_popover;
    QPointer<InfoViewController> m_infoVC;
    RunLoopClock &m_clock;
    RunLoopClock::TimerId m_infoTimer = 0;
    RunLoopClock::TimerId m_trayPoll = 0;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_inStatusBar = false;
    QString m_download;
    QString m_upload;
    QString m_freeMemory;
    float m_usedFraction = 0;
    bool m_hasReadout = false;
    QPixmap m_readoutImage;
    QSize m_slotSize;
    bool m_showsWide = false;
    std::unique_ptr<MenuVC> m_menuVC;
};

/*
 * Runs a tray icon, the popover it toggles and a small info window that closes by timer. The
 * constructor docks the icon at once or polls until a tray host is found. Readout values are
 * stored first, and paintReadout turns them into icon and tool tip; it runs again when the popover
 * opens or closes or the slot size is set, so the highlight matches what is open. Timer callbacks
 * use this object, so the destructor has to cancel them.
 */
#include "vc/JoStatusItemPopup.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

#include "memory/ui/TrayRingIcon.h"
#include "platform/ui/SystemTrayHost.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"
#include "vc/InfoViewController.h"

JoStatusItemPopup::JoStatusItemPopup(
    QWidget *content, const QString &image, const QString &alternateImage, QObject *parent, RunLoopClock &clock)
    : QObject(parent)
    , m_image(image)
    , m_alternateImage(alternateImage)
    , m_content(content)
    , m_clock(clock)
    , m_inStatusBar(true)
    , m_menuVC(std::make_unique<MenuVC>())
{
    if (SystemTrayHost::available()) {
        makeTray();
        return;
    }
    // A tray host may come later (a session still starting, a panel
    // restarted): the icon appears then.
    m_trayPoll = m_clock.repeat(trayPollMs, [this] {
        if (m_inStatusBar && SystemTrayHost::available())
            makeTray();
    });
}

void JoStatusItemPopup::makeTray()
{
    // Polling ends first, or the next tick would make a second icon. When called from the
    // constructor the id is still 0, meaning no timer.
    m_clock.cancel(m_trayPoll);
    m_trayPoll = 0;
    m_tray = new QSystemTrayIcon(NamedImage::icon(m_image), this);
    m_tray->setToolTip(toolTip());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a right or middle click, do nothing.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
            return;
        isPopoverShown() ? hidePopover() : showPopover();
    });
    m_tray->show();
    paintReadout();
}

JoStatusItemPopup::~JoStatusItemPopup()
{
    m_clock.cancel(m_infoTimer);
    m_clock.cancel(m_trayPoll);
    // The info window and the popover have no parent, so they are deleted here. Once opened, the
    // popover owns the content and takes it along; the QPointer is then null and the last delete
    // does nothing. If it was never opened, the last delete frees the content.
    delete m_infoVC.data();
    delete m_popover.data();
    delete m_content.data();
}

QString JoStatusItemPopup::toolTip() const
{
    const QString name = LanguageSetting::localizedString(QStringLiteral("Moravel"));
    if (!m_hasReadout)
        return name;
    return QStringLiteral("%1\n\u2193 %2   \u2191 %3\n%4")
        .arg(
            name, m_download, m_upload, LanguageSetting::localizedString(QStringLiteral("Free memory:")) + QLatin1Char(' ') + m_freeMemory);
}

void JoStatusItemPopup::setReadout(const QString &download, const QString &upload, const QString &freeMemory, float usedFraction)
{
    m_download = download;
    m_upload = upload;
    m_freeMemory = freeMemory;
    m_usedFraction = usedFraction;
    m_hasReadout = true;
    paintReadout();
}

void JoStatusItemPopup::paintReadout()
{
    // Until the first readout the named icons set by showPopover and hidePopover stay; afterwards
    // the code below replaces them.
    if (!m_hasReadout)
        return;
    m_menuVC->setString(m_download, m_upload);
    m_menuVC->setMemoey(m_freeMemory, m_usedFraction);
    m_menuVC->setTextSelected(isPopoverShown());
    m_readoutImage = m_menuVC->paintedImage();
    m_showsWide = TrayRingIcon::fitsWideReadout(slotSize());
    if (m_tray) {
        m_tray->setIcon(m_showsWide ? QIcon(m_readoutImage) : TrayRingIcon::icon(m_usedFraction, isPopoverShown()));
        m_tray->setToolTip(toolTip());
    }
}

QSize JoStatusItemPopup::slotSize() const
{
    if (m_slotSize.isValid())
        return m_slotSize;
    return m_tray ? m_tray->geometry().size() : QSize();
}

void JoStatusItemPopup::setSlotSize(const QSize &slot)
{
    m_slotSize = slot;
    paintReadout();
}

void JoStatusItemPopup::removeMenu()
{
    hidePopover();
    // Cleared so that neither a poll nor keepShown docks the icon again.
    m_inStatusBar = false;
    m_clock.cancel(m_trayPoll);
    m_trayPoll = 0;
    if (m_tray)
        m_tray->hide();
}

bool JoStatusItemPopup::isItemWindow(const QWidget *window)
{
    // The class is private to Qt, so it can only be recognised by name.
    static const QLatin1String trayWindow("QSystemTrayIconSys");
    return window && (window->inherits(trayWindow.data()) || window->objectName() == trayWindow);
}

void JoStatusItemPopup::keepShown()
{
    if (!m_inStatusBar || !m_tray)
        return;
    bool hidden = false;
    for (QWidget *widget : QApplication::topLevelWidgets())
        hidden = hidden || (isItemWindow(widget) && !widget->isVisible());
    if (!hidden && m_tray->isVisible())
        return;
    // A hidden item window is gone from the tray: only a new one docks again.
    m_tray->hide();
    m_tray->show();
    paintReadout();
}

void JoStatusItemPopup::showPopover()
{
    if (!m_popover) {
        m_popover = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(m_popover);
        layout->setContentsMargins(0, 0, 0, 0);
        if (m_content)
            layout->addWidget(m_content);
        m_popover->adjustSize();
        m_popover->installEventFilter(this);
    }
    m_popover->move(belowItem(m_popover->size()));
    m_popover->show();
    m_popover->activateWindow();
    if (m_tray)
        m_tray->setIcon(NamedImage::icon(alternateImageName()));
    // Has to follow show(), since the highlight is read from the popover's visibility.
    paintReadout();
}

void JoStatusItemPopup::hidePopover()
{
    if (m_popover)
        m_popover->hide();
    if (m_tray)
        m_tray->setIcon(NamedImage::icon(m_image));
    paintReadout();
}

bool JoStatusItemPopup::eventFilter(QObject *watched, QEvent *event)
{
    // A click outside closes the popover by itself: the highlight goes with it.
    if (watched == m_popover && event->type() == QEvent::Hide) {
        if (m_tray)
            m_tray->setIcon(NamedImage::icon(m_image));
        // Hide is sent once the popover is no longer visible, so this paints the normal look.
        paintReadout();
    }
    return QObject::eventFilter(watched, event);
}

QPoint JoStatusItemPopup::belowItem(const QSize &size) const
{
    // Under the tray icon where the tray says where it is, else at the top right.
    QRect anchor = m_tray ? m_tray->geometry() : QRect();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (!anchor.isValid() || anchor.isEmpty())
        anchor = QRect(available.right() - 40, available.top(), 24, 0);
    QPoint origin(anchor.center().x() - size.width() / 2, anchor.bottom() + 4);
    origin.setX(qBound(available.left(), origin.x(), available.right() - size.width()));
    // With a panel at the bottom there is no room below: for an icon at y 770 a popover 400 high
    // goes to 366, above it.
    if (origin.y() + size.height() > available.bottom())
        origin.setY(anchor.top() - size.height() - 4);
    return origin;
}

QString JoStatusItemPopup::infoText(double pages)
{
    const QString title = LanguageSetting::localizedString(QStringLiteral("Free memory:"));
    // At 4096 bytes a page, 262144 pages are 1 GB and 256 are 1 MB. The limits themselves fall to
    // the smaller unit: 256 pages read 1024 KB, 100 pages 400 KB.
    if (pages > 262144)
        return QString::asprintf("%s %.2f GB", qPrintable(title), pages / 262144);
    if (pages > 256)
        return QString::asprintf("%s %.1f MB", qPrintable(title), pages / 256);
    return QStringLiteral("%1 %2 KB").arg(title).arg(qint64(pages * 4));
}

void JoStatusItemPopup::showInfoPopover(double freedPages)
{
    if (isActive())
        return;
    if (!m_infoVC)
        m_infoVC = new InfoViewController;
    m_infoVC->setInfoLabelString(infoText(freedPages));
    // A window already open keeps its place and only changes its text.
    if (!m_infoVC->isVisible()) {
        m_infoVC->move(belowItem(m_infoVC->size()));
        m_infoVC->show();
    }
    // The old timer has to go, or it would close the new message early: shown at 0 s and again at
    // 1.5 s, the window closes at 3.5 s.
    m_clock.cancel(m_infoTimer);
    m_infoTimer = m_clock.once(2000, [this] {
        m_infoTimer = 0;
        hideInfoPopover();
    });
}

void JoStatusItemPopup::hideInfoPopover()
{
    if (m_infoVC && m_infoVC->isVisible())
        m_infoVC->hide();
}

bool JoStatusItemPopup::isInfoPopoverShown() const
{
    return m_infoVC && m_infoVC->isVisible();
}

bool JoStatusItemPopup::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

#include "vc/JoStatusItemPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

#include "memory/ui/RingView.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"

JoStatusItemPopup::JoStatusItemPopup(QWidget *content, const QString &image, const QString &alternateImage, QObject *parent)
    : QObject(parent)
    , m_image(image)
    , m_alternateImage(alternateImage)
    , m_content(content)
    , m_inStatusBar(true)
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(NamedImage::icon(m_image), this);
        m_tray->setToolTip(toolTip());
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
                return;
            isPopoverShown() ? hidePopover() : showPopover();
        });
        m_tray->show();
    }
}

JoStatusItemPopup::~JoStatusItemPopup()
{
    delete m_popover.data();
    delete m_content.data();
}

QString JoStatusItemPopup::toolTip() const
{
    const QString name = LanguageSetting::localizedString(QStringLiteral("Moravel"));
    if (!m_hasReadout)
        return name;
    return QStringLiteral("%1\n\u2193 %2   \u2191 %3\n%4")
        .arg(name, m_download, m_upload,
            LanguageSetting::localizedString(QStringLiteral("Free memory: %@")).replace(QStringLiteral("%@"), m_freeMemory));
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
    if (!m_hasReadout)
        return;
    RingView ring;
    ring.resize(22, 22);
    ring.setDegree(m_usedFraction);
    ring.setSelect(isPopoverShown());
    QPixmap image(ring.size());
    image.fill(Qt::transparent);
    ring.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    m_readoutImage = image;
    if (m_tray) {
        m_tray->setIcon(QIcon(m_readoutImage));
        m_tray->setToolTip(toolTip());
    }
}

void JoStatusItemPopup::removeMenu()
{
    hidePopover();
    m_inStatusBar = false;
    if (m_tray)
        m_tray->hide();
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
    }
    // Under the tray icon where the tray says where it is, else at the top right.
    QRect anchor = m_tray ? m_tray->geometry() : QRect();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (!anchor.isValid() || anchor.isEmpty())
        anchor = QRect(available.right() - 40, available.top(), 24, 0);
    QPoint origin(anchor.center().x() - m_popover->width() / 2, anchor.bottom() + 4);
    origin.setX(qBound(available.left(), origin.x(), available.right() - m_popover->width()));
    if (origin.y() + m_popover->height() > available.bottom())
        origin.setY(anchor.top() - m_popover->height() - 4);
    m_popover->move(origin);
    m_popover->show();
    m_popover->activateWindow();
    if (m_tray)
        m_tray->setIcon(NamedImage::icon(m_alternateImage));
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

bool JoStatusItemPopup::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

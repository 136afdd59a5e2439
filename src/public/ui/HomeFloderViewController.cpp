/*
 * Lets the user hand over paths by drop or by click and animates the target while it waits. A drop
 * arrives from the drag view in addURLFromDrag, a click goes through onSelectFile to the open
 * panel, and both end in sendPaths, which calls the delegate if one is set. A timer drives animi,
 * which turns the ring, pulses the image behind the folder and blinks the help icon. The ring's
 * angle and the pulse's level are shared by all instances, while the pulse's direction and the
 * blink counter belong to each one. A drag over the area freezes the animation through m_noAnimi
 * and leaves the timer running.
 */
#include "public/ui/HomeFloderViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTransform>

#include "platform/ui/OpenPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/BounceView.h"
#include "public/ui/DragView.h"
#include "public/ui/FontMapping.h"
#include "public/ui/HomeFloderDelegate.h"
#include "public/ui/HomeHelpViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TextFieldAddation.h"
#include "public/ui/TransformedImageView.h"

namespace {

// Each running area advances these same two values on its own tick, so with two areas running the
// ring turns twice as fast in both.
qint64 g_degree = 0;
float g_alpha = 1.0f;

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

const int ringSide = 80;

} // namespace

qint64 HomeFloderViewController::degree()
{
    return g_degree;
}

void HomeFloderViewController::addForRotateDegree()
{
    // The remainder keeps the sign of the left side in C++, so the angle runs 0, -2, ... -358 and
    // then back to 0, and never becomes positive.
    g_degree = (g_degree - 2) % 360;
}

float HomeFloderViewController::alpha()
{
    return g_alpha;
}

void HomeFloderViewController::setAlpha(float alpha)
{
    g_alpha = alpha;
}

// Children created later lie above earlier ones, so the order of creation is also the stacking
// order: pulse, ring, still image, folder.
HomeFloderViewController::HomeFloderViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeFloderViewController"));
    resize(560, 130);

    // Everything sits on the drop target, so a drag anywhere over the area reaches it.
    m_dragView = new DragView(this);
    m_dragView->setObjectName(QStringLiteral("dragView"));
    m_dragView->setDelegate(this);
    m_dragView->setCursor(Qt::PointingHandCursor);

    m_animiImage = new QLabel(m_dragView);
    static_cast<QLabel *>(m_animiImage)->setPixmap(NamedImage::pixmap(QStringLiteral("drag-pulse")));
    static_cast<QLabel *>(m_animiImage)->setScaledContents(true);
    m_animiImage->setGraphicsEffect(new QGraphicsOpacityEffect(m_animiImage));

    m_animiImageView = new TransformedImageView(m_dragView);
    m_tmpImageView = new QLabel(m_dragView);
    m_tmpImageView->setPixmap(NamedImage::pixmap(QStringLiteral("line-drag-2")));
    m_tmpImageView->setScaledContents(true);

    m_homeImage = new QLabel(m_dragView);
    m_homeImage->setAlignment(Qt::AlignCenter);
    m_homeImage->setPixmap(NamedImage::pixmap(QStringLiteral("folder-drag-black")));

    m_addText = new QLabel(m_dragView);
    m_addText->setObjectName(QStringLiteral("addText"));

    m_warningText = new QLabel(m_dragView);
    m_warningText->setObjectName(QStringLiteral("warningText"));
    TextFieldAddation::setShadowsTitleCentre(m_warningText, localized("Selection is not your home folder."));
    m_warningText->hide();

    m_infoParentView = new QWidget(m_dragView);
    m_infoText = new QLabel(m_infoParentView);
    m_infoText->setWordWrap(true);
    m_infoText->setFont(FontMapping::font(QStringLiteral("Lucida Grande"), 12));
    m_infoText->setText(localized("For Moravel to function correctly,you need to allow access to your home folder."));
    auto *shadow = new QGraphicsDropShadowEffect(m_infoText);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(0.2);
    shadow->setOffset(0, 1);
    m_infoText->setGraphicsEffect(shadow);
    m_helpButton = new ImageButton(m_infoParentView);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setImage(NamedImage::pixmap(QStringLiteral("notice-icon-1")));
    // The button is passed on as the sender because the popover is placed under it.
    connect(m_helpButton, &QAbstractButton::clicked, this, [this] { onPopup(m_helpButton); });

    m_bounceView = new BounceView(this);
    m_bounceView->setObjectName(QStringLiteral("bounceView"));
    m_bounceView->hide();

    // These two run the layout by hand, and the layout touches the children, so they must come
    // after all of them are created.
    setSupportFile(false);
    setFolder(false);

    // At 50 ms a tick and 2 degrees a tick, one full turn takes 180 ticks, or 9 seconds, when a
    // single area is running.
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &HomeFloderViewController::animi);

    animi();
    setRingImage(QStringLiteral("out-circle"));
    // Queued, so the timer starts once control is back in the event loop. Until then the still
    // image covers the ring. With this object as the context, the call is dropped if the area is
    // deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setRingImage(QStringLiteral("out-circle"));
            m_tmpImageView->hide();
            startAnimi();
        },
        Qt::QueuedConnection);
}

HomeFloderViewController::~HomeFloderViewController()
{
    m_timer.stop();
}

void HomeFloderViewController::setFolder(bool folder)
{
    m_folder = folder;
    // The home-folder explanation belongs to the grant role, not to a list of folders.
    m_infoParentView->setVisible(!folder);
    // The height kept for the information line depends on the role, so the layout is run again.
    // The handler ignores its argument, which is why null will do.
    resizeEvent(nullptr);
}

void HomeFloderViewController::setSupportFile(bool supportFile)
{
    m_supportFile = supportFile;
    m_dragView->setSupportFile(supportFile);
    TextFieldAddation::setShadowsTitleCentre(m_addText, supportFile ? localized("Add or Drop File") : localized("Add or Drop Folder"));
    // The colour goes on after the text has been styled, so that it is the last one set. An
    // invalid colour means none was chosen.
    if (m_addTextColor.isValid())
        setAddTextColor(m_addTextColor);
    // The new title has another width, and the ring is centred together with it.
    resizeEvent(nullptr);
}

void HomeFloderViewController::setAddTextColor(const QColor &color)
{
    m_addTextColor = color;
    QPalette ink = m_addText->palette();
    // The disabled group keeps its own colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        ink.setColor(group, QPalette::WindowText, color);
    m_addText->setPalette(ink);
}

void HomeFloderViewController::resizeEvent(QResizeEvent *)
{
    m_dragView->setGeometry(rect());
    m_bounceView->setGeometry(rect());
    // The ring on the left of the middle, the texts to its right; the
    // information line, in the grant role, along the bottom.
    const int w = width();
    const int infoHeight = m_folder ? 0 : 40;
    // At a height of 130 the ring starts at (130 - 40 - 80) / 2 = 5 in the grant role and at 25 in
    // the folder role. The lower bound of 0 keeps its top visible in a lower widget.
    const int top = qMax(0, (height() - infoHeight - ringSide) / 2);
    // Ring and add text side by side, centred together.
    const int textWidth = TextFieldAddation::getTextWidth(m_addText) + 8;
    // With a width of 560 and a text width of 140, the ring starts at (560 - 80 - 20 - 140) / 2 =
    // 160.
    const QRect ring((w - ringSide - 20 - textWidth) / 2, top, ringSide, ringSide);
    m_animiImage->setGeometry(ring.adjusted(8, 8, -8, -8));
    m_animiImageView->setGeometry(ring);
    m_tmpImageView->setGeometry(ring);
    m_homeImage->setGeometry(ring.adjusted(20, 20, -20, -20));
    const int textX = ring.right() + 20;
    m_addText->setGeometry(textX, ring.center().y() - 12, textWidth, 24);
    // The warning is longer than the add text may be, so it gets at least 220 and can reach past
    // that text's right edge.
    m_warningText->setGeometry(textX, ring.center().y() + 12, qMax(textWidth, 220), 20);
    m_infoParentView->setGeometry(0, height() - infoHeight, w, infoHeight);
    // Comes last because it reads the width just given to the information strip.
    layoutInfo();
}

void HomeFloderViewController::layoutInfo()
{
    // Centre the information text, a little to the right, with the help button in front of it.
    const int available = m_infoParentView->width() - 60;
    // The measured width is cut to a whole number, and the extra 1 makes up for the lost fraction
    // so that the last word does not wrap.
    const int textWidth = qMin(available, int(TextFieldAddation::measureWidth(m_infoText->text(), m_infoText->font(), available)) + 1);
    const int textHeight = m_infoText->heightForWidth(textWidth);
    // A height under 20 is taken as a single line, which is placed at 5 instead of 10.
    const int y = textHeight < 20 ? -5 : 0;
    // In a strip 560 wide, a text 400 wide starts at 80 + 10 = 90 and the help button at 55. The
    // 60 held back above leaves room for the button.
    const int x = (m_infoParentView->width() - textWidth) / 2 + 10;
    m_infoText->setGeometry(x, y + 10, textWidth, qMax(textHeight, 17));
    m_helpButton->setGeometry(x - 35, 8, 20, 20);
}

void HomeFloderViewController::setRingImage(const QString &name)
{
    m_ringImageName = name;
    // The ring is drawn at the image's own size; bring it to the ring's.
    const QPixmap image = NamedImage::pixmap(name);
    const qreal ratio = image.devicePixelRatio();
    // Scaling works in device pixels: at a ratio of 2 the image becomes up to 160 by 160 pixels,
    // and with the ratio set on the result it still measures 80 points.
    QPixmap ring = image.scaled(QSize(ringSide, ringSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ring.setDevicePixelRatio(ratio);
    m_animiImageView->setImage(ring);
}

void HomeFloderViewController::startAnimi()
{
    // One step is taken at once, without waiting for the first timeout. A second call while the
    // timer runs takes another step but does not restart the interval.
    animi();
    if (!m_timer.isActive())
        m_timer.start();
}

void HomeFloderViewController::stopAnimi()
{
    m_timer.stop();
}

void HomeFloderViewController::animi()
{
    if (m_noAnimi)
        return;
    addForRotateDegree();
    // The stored angle is zero or negative, so the negation gives a positive one, which QTransform
    // turns clockwise on screen.
    m_animiImageView->setTransform(QTransform().rotate(-double(degree())));

    // The level falls by 0.05 a tick until it is below 0.3, then climbs until it is above 0.99.
    // Limits are compared instead of exact values because the float steps do not add up exactly.
    float value = alpha() + (m_addAlpha ? 0.05f : -0.05f);
    setAlpha(value);
    if (value > 0.99f)
        m_addAlpha = false;
    if (value < 0.3f)
        m_addAlpha = true;
    // The cast relies on the opacity effect that the constructor put on this label; an effect of
    // another type there would break it.
    static_cast<QGraphicsOpacityEffect *>(m_animiImage->graphicsEffect())->setOpacity(value);

    // The counter is set to 0 and then raised to 1 on a blink, so the icon changes on the first
    // tick and every fourth one after it, about every 200 ms.
    if (m_count % 4 == 0) {
        m_one = !m_one;
        m_helpButton->setImage(NamedImage::pixmap(m_one ? QStringLiteral("notice-icon-2") : QStringLiteral("notice-icon-1")));
        m_count = 0;
    }
    ++m_count;
}

void HomeFloderViewController::enter()
{
    // This is the flag that setNoAnimi sets too, and exit clears it, so a freeze asked for by a
    // caller lasts until the next drag ends.
    m_noAnimi = true;
    m_bounceView->show();
    m_bounceView->raise();
    setRingImage(QStringLiteral("line-drag-2"));
}

void HomeFloderViewController::exit()
{
    m_noAnimi = false;
    m_bounceView->hide();
    setRingImage(QStringLiteral("out-circle"));
}

void HomeFloderViewController::addURLFromDrag(const QUrl &url)
{
    // A drop ends the drag as leaving would, so the area does not stay frozen.
    exit();
    const QString path = url.toLocalFile();
    // Without file support, a path that is not an existing folder is dropped silently. Each URL
    // makes its own call to the delegate with a list of one.
    if (m_supportFile || QFileInfo(path).isDir())
        sendPaths({path});
}

void HomeFloderViewController::mousePressEvent(QMouseEvent *event)
{
    // The widget that accepts the press also receives the release. Other buttons are left to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void HomeFloderViewController::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the area cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onSelectFile();
}

void HomeFloderViewController::onSelectFile()
{
    openPanel();
}

void HomeFloderViewController::openPanel()
{
    m_warningText->hide();
    OpenPanelOptions options;
    options.canChooseFiles = m_supportFile;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    const QStringList chosen = OpenPanel::run(window(), options);
    // An empty choice leaves the delegate uncalled.
    if (!chosen.isEmpty())
        sendPaths(chosen);
}

void HomeFloderViewController::sendPaths(const QStringList &paths)
{
    // The delegate is a plain pointer that is not owned, so its owner must set it to null here
    // before destroying it.
    if (m_delegate)
        m_delegate->addPaths(paths);
}

void HomeFloderViewController::onPopup(QWidget *sender)
{
    // Built on first use and then kept; as a child of this widget it is deleted along with it.
    if (!m_popover) {
        m_popover = new HomeHelpViewController(this);
        m_popover->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_popover->setAttribute(Qt::WA_TranslucentBackground);
        // The width must be settled before the first show, since the centring below uses it.
        m_popover->adjustSize();
    }
    if (m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    // The middle of the button's lower edge, in screen coordinates. With that point at x = 310, a
    // popover 200 wide starts at 210.
    const QPoint below = sender->mapToGlobal(QPoint(sender->width() / 2, sender->height()));
    m_popover->move(below.x() - m_popover->width() / 2, below.y() + 4);
    m_popover->show();
}

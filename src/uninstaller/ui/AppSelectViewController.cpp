/*
 * Lets the user pick applications by dragging or through a file panel, and passes the chosen paths
 * to the delegate through handOver(). A drop arrives in addURLFromDrag(), while the button leads
 * to onSelectFile(); both set the warning line. The page also shows a switch whose state lives in
 * the user defaults, not in a member, so it is read afresh for each drawing. The animation
 * likewise keeps its angle and opacity in m_shell and holds only its direction and timer here.
 */
#include "uninstaller/ui/AppSelectViewController.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QTransform>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/DragView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TransformedImageView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/UnistallViewController.h"

namespace {

// Written by switchTrashWatcher() and read by showSwitch() and onSettingDemo(), so all three have
// to use the same key.
const QString trashWatcherKey = QStringLiteral("Kestrune");

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// The dashed outline shown while a drag is over the area.
class Outline : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ToolScreenStyle::accentColor(), 2, Qt::DashLine);
        painter.setPen(pen);
        // A pen 2 wide is centred on its path, so with an inset of 2 the line covers pixels 1 to 3
        // from the edge and is not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
    }
};

} // namespace

// The setting is stored first, so a watcher that reads it sees the new value. The two steps run in
// mirrored order: turning on starts the auto release before telling the watcher, and turning off
// tells the watcher before stopping it. An empty watcher is allowed.
void AppSelectViewController::switchTrashWatcher(bool on, const std::function<void(bool)> &watcher)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(trashWatcherKey, on);
    if (on) {
        CommonFunction::startAutoRelease(true);
        if (watcher)
            watcher(true);
    } else {
        if (watcher)
            watcher(false);
        CommonFunction::startAutoRelease(false);
    }
    defaults.synchronize();
}

QStringList AppSelectViewController::chooseApplications(QWidget *window)
{
    OpenPanelOptions options;
    // Bundles are folders here: a folder is chosen when it is an
    // application and stepped into otherwise; files (aliases, links,
    // desktop entries) are handed over as they are.
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.directory = SystemRoot::applicationsPath();
    options.prompt = localized("Add");
    options.shouldEnable = [](const QString &path) { return !QFileInfo(path).isDir() || UtiTypes::isApplication(path); };
    return OpenPanel::run(window, options);
}

ImageButton *AppSelectViewController::makeSwitchButton(QWidget *parent, const QString &name)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(name);
    button->setFixedSize(16, 16);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *AppSelectViewController::makeSwitchText(QWidget *parent)
{
    QLabel *text = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(text, localized("Forced uninstall when applications are moved to Trash"), LabelStyle::KernString2,
        face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    return text;
}

// Draws the stored setting, so a button made by makeSwitchButton() has no picture until this has
// run.
void AppSelectViewController::showSwitch(ImageButton *button)
{
    const bool on = UserDefaults::standard().boolForKey(trashWatcherKey);
    button->setImage(NamedImage::pixmap(on ? QStringLiteral("select") : QStringLiteral("unselect")));
    button->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
}

AppSelectViewController::AppSelectViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppSelectViewController"));
    build();
}

AppSelectViewController::~AppSelectViewController()
{
    // The child widgets still exist at this point, so stopAnimi() can clear the path label.
    stopAnimi();
}

void AppSelectViewController::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(40, 16, 40, 8);
    root->setSpacing(10);

    m_titleView = ToolScreenStyle::makeLabel(this);
    m_detailView = ToolScreenStyle::makeLabel(this);
    const bool ja = CommonFunction::isJa();
    ToolScreenStyle::label(m_titleView, localized("UNINSTALLER"), LabelStyle::KernString,
        ja ? face("Helvetica Neue UltraLight", 24) : face("Helvetica Neue Light", 26), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_detailView, localized("Uninstall unwanted applications correctly."), LabelStyle::KernString2,
        ja ? face("Helvetica Neue UltraLight", 12) : face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
    m_titleView->setAlignment(Qt::AlignCenter);
    m_detailView->setAlignment(Qt::AlignCenter);
    root->addWidget(m_titleView);
    root->addWidget(m_detailView);

    m_dragView = new DragView(this);
    m_dragView->setObjectName(QStringLiteral("dragView"));
    m_dragView->setUninstall(true);
    m_dragView->setDelegate(this);
    m_dragView->setMinimumHeight(220);
    auto *drop = new QVBoxLayout(m_dragView);
    drop->setContentsMargins(20, 16, 20, 16);
    drop->addStretch();
    auto *images = new QWidget(m_dragView);
    images->setFixedSize(120, 120);
    // The turning picture fills the 120 box and the still icon lies over it. The icon is 80 wide,
    // so an offset of (120 - 80) / 2 = 20 centres it.
    m_animiImageView = new TransformedImageView(images);
    m_animiImageView->setImageNamed(QStringLiteral("searchhing-icon"));
    m_animiImageView->setGeometry(0, 0, 120, 120);
    m_animiImage = new ImageView(images);
    static_cast<ImageView *>(m_animiImage)->setImageNamed(QStringLiteral("uninstall-icon"));
    m_animiImage->setGeometry(20, 20, 80, 80);
    m_imageView = static_cast<ImageView *>(m_animiImage);
    drop->addWidget(images, 0, Qt::AlignHCenter);
    m_addText = ToolScreenStyle::makeLabel(m_dragView);
    ToolScreenStyle::label(m_addText, localized("Drag applications here"), LabelStyle::ShadowsTitleCentre2, face("Helvetica Neue", 13),
        ToolScreenStyle::textColor());
    m_addText->setAlignment(Qt::AlignCenter);
    drop->addWidget(m_addText);
    m_selectButton = new ImageButton(m_dragView);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setCursor(Qt::PointingHandCursor);
    ToolScreenStyle::button(m_selectButton, localized("Select Applications"), ButtonStyle::TitleWithColorTextColor,
        face("Helvetica Neue", 13), ToolScreenStyle::accentColor());
    m_selectButton->setFixedSize(m_selectButton->sizeHint().width() + 12, 28);
    connect(m_selectButton, &QAbstractButton::clicked, this, &AppSelectViewController::onSelectFile);
    drop->addWidget(m_selectButton, 0, Qt::AlignHCenter);
    m_pathLabel = ToolScreenStyle::makeLabel(m_dragView);
    ToolScreenStyle::label(
        m_pathLabel, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11), ToolScreenStyle::secondaryColor());
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setAlignment(Qt::AlignCenter);
    m_pathLabel->setMinimumWidth(0);
    drop->addWidget(m_pathLabel);
    drop->addStretch();
    // Kept out of the layout so that it can cover the whole drop area; enter() gives it its size.
    // It lets the mouse through to the drag view beneath.
    m_bounceView = new Outline(m_dragView);
    m_bounceView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bounceView->hide();
    root->addWidget(m_dragView, 1);

    m_warningView = new QWidget(this);
    auto *warning = new QHBoxLayout(m_warningView);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->addStretch();
    auto *warningIcon = new ImageView(m_warningView);
    warningIcon->setImageNamed(QStringLiteral("check-problem"));
    warningIcon->setFixedSize(16, 16);
    warning->addWidget(warningIcon);
    m_warningText = ToolScreenStyle::makeLabel(m_warningView);
    ToolScreenStyle::label(m_warningText, localized("Please select an application."), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12),
        QColor(240, 138, 36));
    warning->addWidget(m_warningText);
    warning->addStretch();
    m_warningView->hide();
    root->addWidget(m_warningView);

    auto *demo = new QHBoxLayout;
    demo->addStretch();
    m_uninstallDemoButton = makeSwitchButton(this, QStringLiteral("uninstallDemoButton"));
    connect(m_uninstallDemoButton, &QAbstractButton::clicked, this, &AppSelectViewController::onSettingDemo);
    demo->addWidget(m_uninstallDemoButton);
    m_uninstallDemText = makeSwitchText(this);
    demo->addWidget(m_uninstallDemText);
    demo->addStretch();
    root->addLayout(demo);
    // Needs the button made above, as it sets that button's picture.
    refreshSwitch();
}

void AppSelectViewController::refreshSwitch()
{
    showSwitch(m_uninstallDemoButton);
}

void AppSelectViewController::setPathText(const QString &text)
{
    ToolScreenStyle::elideOnResize(m_pathLabel, text);
}

// Animation

void AppSelectViewController::startAnimi()
{
    // The first step is taken at once, without waiting for the timer. A second call while the
    // timer runs takes one more step but starts no second timer.
    animi();
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &AppSelectViewController::animi);
    m_timer->start();
}

// May be called when nothing is running. Clearing m_timer lets startAnimi() make a new one, and
// deleteLater() allows a call from within a tick.
void AppSelectViewController::stopAnimi()
{
    if (m_pathLabel)
        m_pathLabel->clear();
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

// One step, run every 50 ms. Without m_shell it does nothing, though the timer keeps going.
void AppSelectViewController::animi()
{
    if (!m_shell)
        return;
    m_shell->addForRotateDegree();
    QTransform turn;
    turn.rotate(double(m_shell->degree()));
    m_animiImageView->setTransform(turn);
    // The opacity swings between about 0.3 and 1. Rising from 0.97 gives 1.02, which is above
    // 0.99, so the next step falls; falling from 0.32 gives 0.27 and turns it upwards. One sweep
    // of about 0.7 takes some 14 steps, or 0.7 seconds.
    float value = m_shell->alpha() + (m_addAlpha ? 0.05f : -0.05f);
    m_shell->setAlpha(value);
    if (value > 0.99f)
        m_addAlpha = false;
    if (value < 0.3f)
        m_addAlpha = true;
    // The stored value can pass 1 by a step before it turns, so it is capped for drawing only.
    PageAnimator::setOpacity(m_animiImage, qBound(0.0, double(value), 1.0));
}

// Hand-over

void AppSelectViewController::enter()
{
    // The drop area may have been resized since the last drag, so the outline is fitted each time.
    m_bounceView->setGeometry(m_dragView->rect());
    m_bounceView->raise();
    m_bounceView->show();
}

void AppSelectViewController::exit()
{
    m_bounceView->hide();
}

void AppSelectViewController::handOver(const QStringList &paths)
{
    if (m_delegate)
        m_delegate->selectAppFinish(paths);
}

// The delegate is called either way: with the one path for an application, or with an empty list
// and the warning shown for anything else.
void AppSelectViewController::addURLFromDrag(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (CommonFunction::isApp(path)) {
        m_warningView->hide();
        handOver({path});
    } else {
        m_warningView->show();
        handOver({});
    }
}

void AppSelectViewController::onSelectFile()
{
    m_warningView->hide();
    const QStringList chosen = chooseApplications(window());
    // An empty list means that nothing was chosen, so the delegate is not called.
    if (chosen.isEmpty())
        return;
    bool anyApplication = false;
    for (const QString &path : chosen)
        anyApplication = anyApplication || CommonFunction::isApp(path);
    // The whole choice is handed over, including paths that are not applications. The warning
    // shows only if none of them is one: an application picked along with a text file gives no
    // warning.
    handOver(chosen);
    m_warningView->setVisible(!anyApplication);
}

// Reverses the stored value, not the picture, and draws the button again from what was stored.
void AppSelectViewController::onSettingDemo()
{
    const bool on = !UserDefaults::standard().boolForKey(trashWatcherKey);
    switchTrashWatcher(on, m_watcher);
    refreshSwitch();
}

/*
 * Builds and drives the status popup: memory, disk junk, processor and network readings, a sliding
 * panel for the automatic threshold, and a menu. A one-second timer feeds the readings, while
 * freeing memory, estimating junk and cleaning run on worker threads and hand their results back
 * to the main thread. Two busy flags, m_isWorking for memory and m_diskBusy for the disk, keep
 * those jobs from overlapping their own kind and decide which buttons are offered. Worker
 * callbacks check a weak pointer to m_alive before touching the popup, which may be gone by then.
 */
#include "memory/ui/ContentViewController.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ScanCode/KypCleanManager.h"
#include "memory/CPUData.h"
#include "memory/Function.h"
#include "memory/GaugeGeometry.h"
#include "memory/WebData.h"
#include "memory/ui/DataView.h"
#include "memory/ui/MemoryView.h"
#include "memory/ui/MenuProgressView.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/WebHost.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/MailLink.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "public/ui/TrackView.h"

namespace {

QString localized(const QString &key)
{
    return LanguageSetting::localizedString(key);
}

const QColor kWhite(255, 255, 255);
const QColor kCaption(159, 159, 159);
constexpr int kPopupWidth = 280;
// The next estimate after nothing was found or after a clean.
constexpr int kEstimateInterval = 300000;
// The code below treats a missing "AUTO" or "launchAssistant" as on, so readers of these two have
// to check that the key exists before using its value.
const QString kAutoKey = QStringLiteral("AUTO");
const QString kAutoValueKey = QStringLiteral("AUTOVALUE");
const QString kLaunchAssistantKey = QStringLiteral("launchAssistant");
const QString kLoginKey = QStringLiteral("Login");

// A control that comes and goes keeps its room, so the popup never jumps.
void keepPlace(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Builds a button with a normal and a pressed picture. The pressed one is looked up as the image
// name plus "-click", so a new image name needs a partner with that ending.
ImageButton *textButton(QWidget *parent, const char *name, const QString &title, const QString &image)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    button->setAlternateImage(NamedImage::pixmap(image + QStringLiteral("-click")));
    StyleTable::apply(button, title,
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre)
            .withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 13))
            .withColor(QColor(236, 236, 240)));
    button->setFixedHeight(30);
    // Room for the title only: two pills and the gear share a narrow row,
    // and a pill wider than its button is drawn smaller.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(title) + 24);
    return button;
}

} // namespace

// Both the engine and the reader can be left out; the shared engine and the shared memory function
// then stand in. The widgets are built first because everything after them writes into labels, and
// the samplers come last because the first refresh is meant to run without them.
ContentViewController::ContentViewController(QWidget *parent, RunLoopClock &clock, KypCleanManager *diskEngine, Reader reader)
    : QWidget(parent)
    , m_clock(clock)
    , m_reader(reader ? std::move(reader) : Reader([] { return Function::shareMemoryFunction().memoryData(); }))
    , m_executablePath(QCoreApplication::applicationFilePath())
    , m_diskEngine(diskEngine ? diskEngine : KypCleanManager::shareKypCLeanForMenu())
{
    setObjectName(QStringLiteral("statusPopupContent"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    setPalette(palette);
    setFixedWidth(kPopupWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(6);
    // The readings and the settings panel share one area; the panel slides in over them.
    m_slideArea = new QWidget(this);
    m_slideArea->setObjectName(QStringLiteral("slideArea"));
    m_showInfoView = buildReadings();
    m_settingView = buildSettings();
    m_showInfoView->setParent(m_slideArea);
    m_settingView->setParent(m_slideArea);
    const QSize area(kPopupWidth, m_showInfoView->sizeHint().height());
    m_slideArea->setFixedSize(area);
    m_showInfoView->setGeometry(QRect(QPoint(), area));
    // The settings panel is parked one full height above the visible area, which is where slide()
    // brings it in from.
    m_settingView->setGeometry(QRect(QPoint(0, -area.height()), area));
    m_settingView->hide();
    layout->addWidget(m_slideArea);
    layout->addWidget(buildBottomRow());

    m_freeText2->setText(localized(QStringLiteral("FREE MEMORY AVALIABLE")));
    // A clean anywhere in Moravel changes what is on the disk: what the
    // popup offers is measured after it. Every clean posts the one notice.
    NotificationCenter::defaultCenter().addObserver(this, CleanFinishedNotice::name(), [this](const Notification &) {
        // On the main thread, whichever thread posted.
        QMetaObject::invokeMethod(this, [this] { diskChanged(); });
    });
    startDisk();
    // The first refresh runs before the samplers exist: memory only.
    const MemoryData first = reading();
    updateMemoryInfo(false, first);
    m_maxAuto = maxAutoFor(first);
    // Raising the minimum to 100 moves the slider off its initial 0, and the resulting signal
    // makes sliderChanged() write m_lowValue. The stored threshold must therefore be loaded after
    // this line. If the reading failed, the maximum is 0 and Qt leaves 100 as the one possible
    // value.
    m_memorySlider->setRange(100, int(m_maxAuto));
    refreshPage();
    m_lowValue = autoValue();
    setAutoVauleView();
    setCheckNSImage();
    m_webData = std::make_unique<WebData>();
    // Matches the 1000 ms timer in refreshPage(): the rate is the byte difference divided by this
    // number, so changing one without the other would give wrong speeds. It is set after
    // construction, so the priming sample computes no rates.
    m_webData->setRefreshRate(1.0f);
    m_cpuData = std::make_unique<CPUData>();
    // The graphs are given functions and not data, so they can fetch the current history when they
    // need it. The functions convert to double because the three sources hold different number
    // types.
    m_cpuView->setDataSource([this] {
        QList<double> values;
        for (float v : m_cpuData->data())
            values.append(v);
        return values;
    });
    m_downloadView->setDataSource([this] {
        QList<double> values;
        for (int v : m_webData->recvDatas())
            values.append(v);
        return values;
    });
    m_uploadView->setDataSource([this] {
        QList<double> values;
        for (int v : m_webData->sendDatas())
            values.append(v);
        return values;
    });
}

// Lays out the readings panel and fills the member pointers that the update methods write to. It
// must run before any refresh. The two TrackViews report the pointer to this class, which shows or
// hides the buttons inside them.
QWidget *ContentViewController::buildReadings()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("showInfoView"));
    panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 12, 14, 0);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->addWidget(label("memoryText", 11, kCaption, Qt::AlignLeft));
    // label() returns the widget but the layout call consumed it, so it is found again by its
    // object name. That works only while the name is unique below this popup.
    findChild<QLabel *>(QStringLiteral("memoryText"))->setText(localized(QStringLiteral("MEM")));
    auto *autoButton = new QPushButton(localized(QStringLiteral("AUTO FREEE")), panel);
    autoButton->setObjectName(QStringLiteral("autoButton"));
    autoButton->setFlat(true);
    autoButton->setCursor(Qt::PointingHandCursor);
    autoButton->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 10));
    autoButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(74, 220, 191); border: none; padding: 0 2px; }"));
    connect(autoButton, &QPushButton::clicked, this, &ContentViewController::showSettingView);
    header->addStretch(1);
    header->addWidget(autoButton);
    layout->addLayout(header);

    // The memory area offers FREE UP while the pointer is over it.
    m_tackView = new TrackView(panel);
    m_tackView->setObjectName(QStringLiteral("tackView"));
    // Makes mouseEnter() and mouseExit() receive this area's events; they tell the two areas apart
    // by comparing pointers.
    m_tackView->setDelegate(this);
    auto *memory = new QVBoxLayout(m_tackView);
    memory->setContentsMargins(0, 0, 0, 0);
    memory->setSpacing(6);
    auto *ringRow = new QHBoxLayout;
    m_showView = new MemoryView(m_tackView);
    m_showView->setObjectName(QStringLiteral("showView"));
    // The pie has a fixed radius of its own.
    const int pie = int(2 * GaugeGeometry::kPieRadius);
    m_showView->setFixedSize(pie, pie);
    memory->addWidget(m_showView, 0, Qt::AlignHCenter);
    auto *shares = new QVBoxLayout;
    m_freeText1 = label("freeText1", 22, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    m_freeText2 = label("freeText2", 10, kCaption, Qt::AlignLeft | Qt::AlignVCenter);
    m_freeText2->setWordWrap(true);
    shares->addWidget(m_freeText1);
    shares->addWidget(m_freeText2);
    ringRow->addLayout(shares, 1);
    memory->addLayout(ringRow);

    auto *reports = new QGridLayout;
    auto *freeTitle = label("report1Title", 11, kCaption, Qt::AlignLeft);
    freeTitle->setText(localized(QStringLiteral("Free")));
    auto *usedTitle = label("report2Title", 11, kCaption, Qt::AlignLeft);
    usedTitle->setText(localized(QStringLiteral("Used")));
    m_freeValueLabel = label("report1Value", 12, kWhite, Qt::AlignLeft);
    m_usedValueLabel = label("report2Value", 12, kWhite, Qt::AlignLeft);
    reports->addWidget(freeTitle, 0, 0);
    reports->addWidget(m_freeValueLabel, 1, 0);
    reports->addWidget(usedTitle, 0, 1);
    reports->addWidget(m_usedValueLabel, 1, 1);
    memory->addLayout(reports);

    auto *sizes = new QHBoxLayout;
    m_freeSizeText = label("freeSizeText", 13, kWhite, Qt::AlignRight | Qt::AlignVCenter);
    m_freeSizeText2 = label("freeSizeText2", 13, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    sizes->addWidget(m_freeSizeText, 1);
    sizes->addWidget(label("sizeSlash", 13, kCaption, Qt::AlignCenter));
    findChild<QLabel *>(QStringLiteral("sizeSlash"))->setText(QStringLiteral("/"));
    sizes->addWidget(m_freeSizeText2, 1);
    memory->addLayout(sizes);

    m_progressView = new MenuProgressView(m_tackView);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setMem(true);
    m_progressView->setFixedHeight(8);
    keepPlace(m_progressView);
    m_progressView->hide();
    memory->addWidget(m_progressView);
    // FREE UP and Stop take turns in one place.
    auto *freeRow = new QGridLayout;
    m_freeButton = textButton(m_tackView, "freeButton", localized(QStringLiteral("FREE UP")), QStringLiteral("bottom-button-primary"));
    connect(m_freeButton, &QAbstractButton::clicked, this, &ContentViewController::freeMemory);
    m_stopButton = textButton(m_tackView, "stopButton", localized(QStringLiteral("Stop")), QStringLiteral("bottom-button-secondary"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &ContentViewController::onStopClean);
    keepPlace(m_freeButton);
    keepPlace(m_stopButton);
    m_freeButton->hide();
    m_stopButton->hide();
    freeRow->addWidget(m_freeButton, 0, 0);
    freeRow->addWidget(m_stopButton, 0, 0);
    memory->addLayout(freeRow);
    layout->addWidget(m_tackView);

    // The disk area offers CLEAN while the pointer is over it and junk was found.
    m_trackView2 = new TrackView(panel);
    m_trackView2->setObjectName(QStringLiteral("trackView2"));
    m_trackView2->setDelegate(this);
    auto *disk = new QVBoxLayout(m_trackView2);
    disk->setContentsMargins(0, 4, 0, 0);
    disk->setSpacing(4);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(4);
    m_animiView = new ImageAnimiView(m_trackView2);
    m_animiView->setObjectName(QStringLiteral("animiView"));
    m_animiView->setFixedSize(16, 16);
    m_animiView->setImageNamed(QStringLiteral("searchhing-icon"));
    // The spinner and the text share a row, so without a kept place the size would shift sideways
    // whenever the spinner is hidden.
    keepPlace(m_animiView);
    m_animiView->hide();
    m_diskSizeText = label("diskSizeText", 20, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    m_diskSizeText->setFont(FontMapping::font(QStringLiteral("Helvetica Neue Thin"), 20));
    m_diskSizeText->setMinimumHeight(28);
    m_diskSizeLabel2 = label("diskSizeLabel2", 12, kWhite, Qt::AlignLeft | Qt::AlignBottom);
    m_diskSizeLabel3 = label("diskSizeLabel3", 12, kWhite, Qt::AlignRight | Qt::AlignBottom);
    sizeRow->addWidget(m_animiView);
    sizeRow->addWidget(m_diskSizeText);
    sizeRow->addWidget(m_diskSizeLabel2);
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_diskSizeLabel3);
    disk->addLayout(sizeRow);
    m_diskProgreeeView = new QWidget(m_trackView2);
    m_diskProgreeeView->setObjectName(QStringLiteral("diskProgreeeView"));
    auto *strip = new QVBoxLayout(m_diskProgreeeView);
    strip->setContentsMargins(0, 0, 0, 0);
    m_diskProgress = new MenuProgressView(m_diskProgreeeView);
    m_diskProgress->setObjectName(QStringLiteral("diskProgress"));
    m_diskProgress->setMem(false);
    m_diskProgress->setFixedHeight(8);
    strip->addWidget(m_diskProgress);
    keepPlace(m_diskProgreeeView);
    disk->addWidget(m_diskProgreeeView);
    m_cleanButton = textButton(m_trackView2, "cleanButton", localized(QStringLiteral("CLEAN")), QStringLiteral("bottom-button-primary"));
    connect(m_cleanButton, &QAbstractButton::clicked, this, &ContentViewController::onCleanDisk);
    keepPlace(m_cleanButton);
    m_cleanButton->hide();
    disk->addWidget(m_cleanButton);
    layout->addWidget(m_trackView2);

    auto *systemText = label("systemText", 11, kCaption, Qt::AlignLeft);
    systemText->setText(localized(QStringLiteral("SYSTEM")));
    layout->addWidget(systemText);
    m_cpuLabel = label("CUPDataLabel", 12, kWhite, Qt::AlignLeft);
    layout->addWidget(m_cpuLabel);
    m_cpuView = new DataView(panel);
    m_cpuView->setObjectName(QStringLiteral("cpuView"));
    m_cpuView->setFixedSize(192, 20);
    m_cpuView->setHight(18);
    m_cpuView->setDelta(2);
    m_cpuView->setMax(0.5f);
    m_cpuView->setColor(kWhite);
    layout->addWidget(m_cpuView);

    auto *networkLabel = label("networkLabel", 11, kCaption, Qt::AlignLeft);
    networkLabel->setText(localized(QStringLiteral("NETWORK")));
    layout->addWidget(networkLabel);
    auto *rates = new QGridLayout;
    m_downloadLabel = label("downloadDataLabel", 12, kWhite, Qt::AlignLeft);
    m_uploadLabel = label("uploadDataLabel", 12, kWhite, Qt::AlignLeft);
    m_downloadView = new DataView(panel);
    m_downloadView->setObjectName(QStringLiteral("downloadView"));
    m_uploadView = new DataView(panel);
    m_uploadView->setObjectName(QStringLiteral("uploadView"));
    for (DataView *view : {m_downloadView, m_uploadView}) {
        view->setFixedSize(97, 20);
        view->setHight(12);
        view->setDelta(3);
        view->setColor(kWhite);
    }
    rates->addWidget(m_downloadLabel, 0, 0);
    rates->addWidget(m_uploadLabel, 0, 1);
    rates->addWidget(m_downloadView, 1, 0);
    rates->addWidget(m_uploadView, 1, 1);
    layout->addLayout(rates);
    return panel;
}

// Lays out the threshold panel. Moving the slider changes m_lowValue and its label at once, but
// the value is written to the defaults when Done closes the panel.
QWidget *ContentViewController::buildSettings()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("settingView"));
    panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 16, 14, 0);
    layout->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    m_checkImage = new ImageButton(panel);
    m_checkImage->setObjectName(QStringLiteral("checkImage"));
    m_checkImage->setFixedSize(16, 16);
    m_checkImage->setCursor(Qt::PointingHandCursor);
    connect(m_checkImage, &QAbstractButton::clicked, this, &ContentViewController::onCheck);
    auto *autoText1 = label("autoText1", 13, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    autoText1->setText(localized(QStringLiteral("AUTO FREEE")));
    titleRow->addWidget(m_checkImage);
    titleRow->addWidget(autoText1, 1);
    layout->addLayout(titleRow);
    auto *autoText2 = label("autoText2", 11, kCaption, Qt::AlignLeft | Qt::AlignTop);
    autoText2->setWordWrap(true);
    autoText2->setText(localized(QStringLiteral("Automatically free when free memory drops below a threshold")));
    layout->addWidget(autoText2);

    auto *sliderRow = new QHBoxLayout;
    m_memorySlider = new QSlider(Qt::Horizontal, panel);
    m_memorySlider->setObjectName(QStringLiteral("memorySlider"));
    m_memorySlider->setTracking(true);
    connect(m_memorySlider, &QSlider::valueChanged, this, &ContentViewController::sliderChanged);
    m_autoVauleLabel = label("autoVauleLabel", 12, kWhite, Qt::AlignRight | Qt::AlignVCenter);
    // The width is reserved for a five-digit number, so the slider beside it keeps its length
    // while the figure changes.
    m_autoVauleLabel->setMinimumWidth(m_autoVauleLabel->fontMetrics().horizontalAdvance(QStringLiteral("99999 M")) + 4);
    sliderRow->addWidget(m_memorySlider, 1);
    sliderRow->addWidget(m_autoVauleLabel);
    layout->addLayout(sliderRow);
    auto *done = textButton(panel, "doneButton", localized(QStringLiteral("Done")), QStringLiteral("bottom-button-secondary"));
    connect(done, &QAbstractButton::clicked, this, &ContentViewController::disappearSettingView);
    layout->addWidget(done, 0, Qt::AlignRight);
    layout->addStretch(1);
    return panel;
}

QWidget *ContentViewController::buildBottomRow()
{
    auto *row = new QWidget(this);
    auto *bottom = new QHBoxLayout(row);
    bottom->setContentsMargins(14, 0, 14, 0);
    auto *open = textButton(row, "mainWindowButton", localized(QStringLiteral("Moravel")), QStringLiteral("bottom-button-secondary"));
    connect(open, &QAbstractButton::clicked, this, &ContentViewController::onRunApp);
    auto *quit = textButton(row, "exitButton", localized(QStringLiteral("Quit")), QStringLiteral("bottom-button-secondary"));
    connect(quit, &QAbstractButton::clicked, this, &ContentViewController::quitRequested);

    m_settingMenu = new QMenu(this);
    m_settingMenu->setObjectName(QStringLiteral("settingMenu"));
    // Adds a menu entry and connects it to a method of this class. The title is translated here,
    // so callers pass the untranslated key. The action is returned for the two entries whose check
    // marks are changed later.
    auto item = [this](const char *name, const QString &title, void (ContentViewController::*slot)()) {
        QAction *action = m_settingMenu->addAction(localized(title));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item("settingMenuItem", QStringLiteral("Preferences…"), &ContentViewController::onSetting);
    item("runAppMenuItem", QStringLiteral("Moravel"), &ContentViewController::onRunApp);
    m_settingMenu->addSeparator();
    item("feedbackMenuItem", QStringLiteral("Feedback"), &ContentViewController::onFeedback);
    item("reviewMenuItem", QStringLiteral("Like Moravel?"), &ContentViewController::onReview);
    m_settingMenu->addSeparator();
    m_quitSettingItem
        = item("quitSettingItem", QStringLiteral("Use menu bar helper and Keep it running in the background when quit Moravel"),
            &ContentViewController::onQuitSetting);
    m_launchSettingItem = item("launchSettingItem", QStringLiteral("Launch Helper at startup"), &ContentViewController::onLaunchSetting);
    for (QAction *action : {m_quitSettingItem, m_launchSettingItem})
        action->setCheckable(true);
    m_settingMenu->addSeparator();
    QAction *quitItem = m_settingMenu->addAction(localized(QStringLiteral("Quit")));
    quitItem->setObjectName(QStringLiteral("quitMenuItem"));
    connect(quitItem, &QAction::triggered, this, &ContentViewController::quitRequested);
    connect(m_settingMenu, &QMenu::aboutToShow, this, &ContentViewController::menuWillOpen);
    connect(m_settingMenu, &QMenu::aboutToHide, this, &ContentViewController::menuDidClose);
    // The check marks as stored: the keep-running item only when "launchAssistant" is present and NO.
    const UserDefaults &defaults = UserDefaults::standard();
    m_quitSettingItem->setChecked(defaults.contains(kLaunchAssistantKey) && !defaults.boolForKey(kLaunchAssistantKey));
    m_launchSettingItem->setChecked(defaults.boolForKey(kLoginKey));

    m_settingButton = new QToolButton(row);
    m_settingButton->setObjectName(QStringLiteral("settingButton"));
    m_settingButton->setAutoRaise(true);
    m_settingButton->setIconSize(QSize(22, 22));
    m_settingButton->setFixedSize(30, 30);
    m_settingButton->setPopupMode(QToolButton::InstantPopup);
    m_settingButton->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    m_settingButton->setMenu(m_settingMenu);
    // Sets the button's idle icon, which otherwise would appear only after the menu had been
    // opened and closed once.
    menuDidClose();

    bottom->addWidget(open, 1);
    bottom->addWidget(quit, 1);
    bottom->addWidget(m_settingButton);
    return row;
}

// Stops whatever could still call into the popup: the observer, the three timers and a running
// disk job. Results already queued for the main thread are dropped by their own check, since the
// weak pointer expires when the members are destroyed.
ContentViewController::~ContentViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    *m_alive = false;
    m_clock.cancel(m_timer);
    m_clock.cancel(m_restartTimer);
    m_clock.cancel(m_diskTimer);
    if (m_diskBusy) {
        // The engine may outlive us, but not what it reports to: stop its
        // work and let the worker return before the popup goes.
        if (m_diskCleaning)
            m_diskEngine->clearStop();
        else
            m_diskEngine->stopDiskScan();
        // The wait is limited to ten seconds, checked in steps of 5 ms, so a stuck engine can't
        // block closing for good. It blocks the main thread, which works because a worker lowers
        // the counter itself and does not need the event loop for it.
        QElapsedTimer waited;
        waited.start();
        while (m_diskWorkers->load() > 0 && waited.elapsed() < 10000)
            QThread::msleep(5);
    }
}

// The label starts as a child of the popup and is moved to the right panel when its layout is
// installed there, so callers don't pass a parent.
QLabel *ContentViewController::label(const char *name, qreal size, const QColor &color, Qt::Alignment alignment)
{
    auto *text = new QLabel(this);
    text->setObjectName(QString::fromLatin1(name));
    text->setFont(FontMapping::font(QStringLiteral("Helvetica Neue Light"), size));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
    text->setAlignment(alignment);
    return text;
}

// A failed reading becomes a record of zeros. The callers therefore have to cope with a total of
// 0, as updateMemoryInfo() and calSpeed() do before dividing.
MemoryData ContentViewController::reading() const
{
    return m_reader ? m_reader().value_or(MemoryData()) : MemoryData();
}

void ContentViewController::refreshPage()
{
    updateMemory();
    // A nonzero m_timer means the refresh is already running, so calling this method again updates
    // the page without starting a second timer. Code that cancels the timer must also set it to 0,
    // or the refresh would not start again.
    if (!m_timer)
        m_timer = m_clock.repeat(1000, [this] { updateMemory(); });
}

// One tick of the popup. It first checks that the program's own file still exists; if not, it
// reports that and skips the readings. The network sampler has to be run here once per tick,
// because its rates assume one second between samples.
void ContentViewController::updateMemory()
{
    if (!m_executablePath.isEmpty() && !QFile::exists(m_executablePath)) {
        emit applicationGone();
        return;
    }
    updateMemoryInfo(false, reading());
    // The samplers don't exist yet during the constructor's first refresh.
    if (!m_cpuData || !m_webData)
        return;
    m_webData->setCurrentBandwidth();
    m_cpuData->updateData();
    m_cpuView->update();
    // An empty text leaves the previous one standing instead of blanking the label.
    if (!m_cpuData->info().isEmpty())
        m_cpuLabel->setText(m_cpuData->info());
    m_uploadView->setMax(float(m_webData->maxSend()));
    m_uploadView->update();
    m_downloadView->setMax(float(m_webData->maxRecv()));
    m_downloadView->update();
    // The texts are empty until the sampler has taken its second sample, so the label is left
    // alone until then.
    const QString send = m_webData->sendInfo().text();
    if (!send.isEmpty()) {
        m_uploadText = QStringLiteral("%1 %2").arg(send, m_webData->sendInfo2().text());
        m_uploadLabel->setText(QStringLiteral("↑ ") + m_uploadText);
    }
    const QString recv = m_webData->recvInfo().text();
    if (!recv.isEmpty()) {
        m_downloadText = QStringLiteral("%1 %2").arg(recv, m_webData->recvInfo2().text());
        m_downloadLabel->setText(QStringLiteral("↓ ") + m_downloadText);
        // Sent after both rate texts are stored, so a listener that reads them sees the upload and
        // download of the same sample.
        emit readoutChanged();
    }
}

void ContentViewController::updateMemoryInfo(bool animated, const MemoryData &data)
{
    // While memory is being freed, the label shows "OPTIMIZE" and must not be overwritten by a
    // reading. complete() clears the flag before it calls this method for the same reason.
    if (m_isWorking)
        return;
    const double used = data.wired() + data.inactive() + data.active();
    m_freeValueLabel->setText(CommonFunction::getMemorySizeString(data.free()));
    m_usedValueLabel->setText(CommonFunction::getMemorySizeString(used));
    // Compressed pages count towards the total but not towards the used figure. With free 1000,
    // active 2000, inactive 500, wired 500 and compressed 0, used is 3000, the total is 4000 and
    // the share is 0.25, shown as "25.0%".
    const double total = used + data.free() + data.compressed();
    // A total of 0 divides nothing: no share free, the ring all used.
    const float share = total > 0 ? float(data.free() / total) : 0.0f;
    m_freeText1->setText(QString::asprintf("%.1f%%", double(share) * 100));
    setFreeSize(qint64(data.free()), qint64(total));
    if (animated)
        m_showView->setNewData({share, 1.0f - share});
    else
        m_showView->setData({share, 1.0f - share});
}

// Fills the "free / total" line and stores the readout text and the used fraction before
// announcing them. With 1000 free of 4000 pages the fraction is 3000 / 4000 = 0.75; a total of 0
// gives 0.
void ContentViewController::setFreeSize(qint64 freePages, qint64 totalPages)
{
    const QString number = CommonFunction::getMemorySizeString4(double(freePages));
    const QString unit = CommonFunction::getMemorySizeString8(double(freePages));
    m_freeSizeText->setText(number + QStringLiteral(" ") + unit + localized(QStringLiteral(" FREE")));
    m_freeSizeText2->setText(CommonFunction::getMemorySizeString9(totalPages));
    m_memoryReadout = QStringLiteral("%1 %2").arg(number, unit);
    m_usedFraction = totalPages > 0 ? float(totalPages - freePages) / float(totalPages) : 0.0f;
    emit readoutChanged();
}

// Works out how many seconds a memory clean may run. The used share adds up to 8, and the time
// since the last clean that hit its limit adds 2 to 7. With 1000 of 4000 pages free the base is 8
// * 3000 / 4000 = 6: after 60 seconds the limit is 6 + 2 = 8, and after ten minutes or with no
// earlier date it is 6 + 7 = 13.
float ContentViewController::calSpeed(const MemoryData &data, std::optional<qint64> secondsSinceLastLimit)
{
    const double all = data.free() + data.active() + data.inactive() + data.wired();
    const double base = all > 0 ? 8.0 * (all - data.free()) / all : 0.0;
    int t = 7;
    if (secondsSinceLastLimit) {
        const qint64 s = *secondsSinceLastLimit;
        t = s < 120 ? 2 : s < 240 ? 3 : s < 360 ? 4 : s < 480 ? 5 : s < 600 ? 6 : 7;
    }
    return float(base + t);
}

float ContentViewController::calSpeed() const
{
    // Works on a copy taken under the lock, because a clean may set the date from its worker
    // thread at the same time.
    const std::optional<QDateTime> last = lastCleanDate();
    std::optional<qint64> seconds;
    if (last)
        seconds = last->secsTo(QDateTime::currentDateTimeUtc());
    return calSpeed(reading(), seconds);
}

std::optional<QDateTime> ContentViewController::lastCleanDate() const
{
    QMutexLocker locker(&m_dateLock);
    return m_lastCleanDate;
}

void ContentViewController::setLastCleanDate(const std::optional<QDateTime> &date)
{
    QMutexLocker locker(&m_dateLock);
    m_lastCleanDate = date;
}

void ContentViewController::freeMemory()
{
    ConsoleLog::log(QStringLiteral("freeMemory"));
    reallyFreeMemory();
}

// Starts one memory clean and returns at once; the rest happens in complete(). The state changes
// are made here on the main thread, before the worker is queued, so a second click finds
// m_isWorking set.
void ContentViewController::reallyFreeMemory()
{
    if (m_isWorking)
        return;
    m_clock.cancel(m_timer);
    m_timer = 0;
    // The restart timer of a previous clean may still be pending. If it fired now, it would bring
    // the one-second refresh back in the middle of this clean.
    m_clock.cancel(m_restartTimer);
    m_restartTimer = 0;
    // Read before the worker starts, because complete() subtracts it from the later reading to get
    // the amount freed.
    const double freeBefore = reading().free();
    m_isWorking = true;
    // No FREE UP offer while freeing.
    m_memoryHover = false;
    m_freeButton->hide();
    m_stopButton->show();
    m_progressView->setSpeed(0.0049f);
    m_progressView->setProgress(1.0f);
    m_progressView->show();
    m_progressView->startAnimi();
    m_freeText1->setText(localized(QStringLiteral("OPTIMIZE")));

    std::weak_ptr<bool> alive = m_alive;
    // The limit is computed on the main thread and handed over as a number, so the worker doesn't
    // need the reader.
    const float limit = calSpeed();
    Dispatch::async([this, alive, limit, freeBefore] {
        bool dropped = false;
        // When a clean is already reported as running, none is started here. complete() still
        // follows with dropped as false, which restores the controls and counts nothing as freed.
        if (!CommonFunction::hasMemoryCleaning()) {
            // The limit fires on this thread while the helper is awaited.
            QTimer stopTimer;
            stopTimer.setSingleShot(true);
            // Connected without a receiver object, so the function runs on the worker thread that
            // owns the timer. The date is stored only when the limit is reached: a clean that ends
            // earlier does not shorten the next one.
            QObject::connect(&stopTimer, &QTimer::timeout, [this, alive] {
                if (!alive.expired())
                    setLastCleanDate(QDateTime::currentDateTimeUtc());
                Function::shareMemoryFunction().stopClean();
            });
            // The limit is in seconds and the timer takes milliseconds, so 8.5 becomes 8500.
            stopTimer.start(int(limit * 1000));
            dropped = Function::shareMemoryFunction().clearPurgelite([] {}) == Function::Outcome::DroppedCaches;
            stopTimer.stop();
        }
        // Widgets may be touched only on the main thread, and the check for a closed popup is made
        // there too, so the popup can't vanish between the check and the call.
        Dispatch::mainAsync([this, alive, freeBefore, dropped] {
            if (!alive.expired())
                complete(freeBefore, dropped);
        });
    });
}

// Ends a clean on the main thread: restores the buttons, shows the new reading with animation and
// computes the amount freed. The refresh stays off for five more seconds, so the result isn't
// replaced at once.
void ContentViewController::complete(double freeBefore, bool dropped)
{
    m_progressView->endAnimi();
    m_progressView->hide();
    m_isWorking = false;
    m_memoryHover = true;
    const MemoryData data = reading();
    updateMemoryInfo(true, data);
    // Only memory the helper freed counts; a helper that could not drop
    // caches freed nothing, whatever the reading did meanwhile.
    m_freeValue = dropped ? std::max(0.0, data.free() - freeBefore) : 0.0;
    m_freeButton->show();
    m_stopButton->hide();
    m_progressView->reset();
    m_restartTimer = m_clock.once(5000, [this] {
        // Cleared first, since the timer has fired and its number must not be cancelled later as
        // if it were pending.
        m_restartTimer = 0;
        refreshPage();
    });
    // Sent last, so a listener finds the freed amount and the idle state already in place.
    emit freeFinished();
}

void ContentViewController::onStopClean()
{
    // This is just a request. The popup stays in its working state until the worker returns and
    // complete() runs.
    Function::shareMemoryFunction().stopClean();
}

// The disk area

void ContentViewController::diskWorkStarted()
{
    // Marks the disk engine as taken. startDisk() and onCleanDisk() check this flag before
    // calling, and the destructor uses it to decide whether there is work to stop.
    m_diskBusy = true;
    m_diskSizeText->clear();
    m_diskSizeLabel2->clear();
    m_diskSizeLabel3->clear();
    m_cleanButton->hide();
    m_diskProgreeeView->show();
    m_diskProgress->setSpeed(0.003f);
    m_diskProgress->setProgress(0.97f);
    m_diskProgress->startAnimi();
    m_animiView->show();
    m_animiView->startAnimi();
    // No CLEAN offer while the engine works.
    m_diskHover = false;
}

// Starts a junk estimate on a worker thread unless a disk job is running. The outcome arrives in
// diskEstimated(), which also plans the next estimate.
void ContentViewController::startDisk()
{
    if (m_diskBusy)
        return;
    m_clock.cancel(m_diskTimer);
    m_diskTimer = 0;
    diskWorkStarted();
    KypCleanManager *engine = m_diskEngine;
    std::weak_ptr<bool> alive = m_alive;
    // The counter is shared and not a plain member, so a worker that outlasts the destructor's
    // wait can still lower it without reaching into a destroyed popup.
    std::shared_ptr<std::atomic<int>> workers = m_diskWorkers;
    // Counted before the job is queued. If the worker did this itself, the destructor could see 0
    // while a job was still waiting to start.
    ++*workers;
    // Called here and not on the worker, so that a stopDiskScan() from the destructor comes after
    // it and not before.
    engine->askDiskScan();
    Dispatch::async([this, alive, engine, workers] {
        engine->initDiscPath();
        // An engine that cannot scan counts as one that found nothing.
        const qint64 size = engine->scanDiskFile() ? engine->totleSizeWithoutCheckAllModule() : 0;
        --*workers;
        Dispatch::mainAsync([this, alive, size] {
            if (!alive.expired())
                diskEstimated(size);
        });
    });
}

void ContentViewController::diskChanged()
{
    // An estimate under way may have counted what is gone now: it is
    // measured again before any figure shows. The popup's own clean keeps
    // its figure (what its remover took); the next estimate follows it.
    if (m_diskBusy) {
        // During an estimate the change is only noted; diskEstimated() then throws its figure away
        // and measures again. An idle engine starts the new estimate straight away.
        if (!m_diskCleaning)
            m_diskChangedMeanwhile = true;
        return;
    }
    startDisk();
}

void ContentViewController::diskEstimated(qint64 size)
{
    // Must be cleared before the possible restart below, because startDisk() returns at once while
    // the flag is set.
    m_diskBusy = false;
    // Reads and clears the note in one step, so one change leads to one repeat. Further changes
    // during that repeat set it again.
    if (std::exchange(m_diskChangedMeanwhile, false)) {
        startDisk();
        return;
    }
    m_diskProgreeeView->hide();
    // Lets the pointer show and hide CLEAN again; diskWorkStarted() had switched that off.
    m_diskHover = true;
    m_diskProgress->reset();
    m_animiView->stopAnimi();
    m_animiView->hide();
    // Junk comes and goes with or without Moravel: whatever was found,
    // the disk is looked at again later.
    installScan();
    if (size != 0) {
        m_cleanButton->show();
        setSizeText(size, localized(QStringLiteral("  CAN BE SAVED")));
        return;
    }
    // This text is a sentence, so it gets a smaller font than the size figure. setSizeText() sets
    // the large font again when there is a figure to show.
    m_diskSizeText->setFont(FontMapping::font(QStringLiteral("Helvetica Neue Light"), 13));
    m_diskSizeText->setText(localized(QStringLiteral("No junk files found")));
    m_cleanButton->hide();
    relayoutDisk();
}

// Plans the next estimate in 300000 ms, which is five minutes. Cancelling first means that at most
// one is pending, however often this is called.
void ContentViewController::installScan()
{
    m_clock.cancel(m_diskTimer);
    m_diskTimer = m_clock.once(kEstimateInterval, [this] {
        m_diskTimer = 0;
        startDisk();
    });
}

// Shows a size as a large number, a small unit and a caption at the right. The fonts are set each
// time because the "No junk files found" text leaves a different one behind.
void ContentViewController::setSizeText(qint64 bytes, const QString &caption)
{
    m_diskSizeText->setFont(FontMapping::font(QStringLiteral("Helvetica Neue Thin"), 20));
    m_diskSizeText->setText(CommonFunction::getSizeString4(bytes));
    const QFont small = FontMapping::font(QStringLiteral("Helvetica Neue Thin"), CommonFunction::isJa() ? 10 : 12);
    m_diskSizeLabel2->setFont(small);
    m_diskSizeLabel2->setText(QStringLiteral(" %1").arg(CommonFunction::getSizeString5(bytes)));
    m_diskSizeLabel3->setFont(small);
    // The captions start with blanks of their own; the row keeps them apart.
    m_diskSizeLabel3->setText(caption.trimmed());
    relayoutDisk();
}

void ContentViewController::relayoutDisk()
{
    // The texts change while the popup shows: lay the row out at once, not
    // at the next turn of the event loop.
    m_showInfoView->layout()->activate();
    m_trackView2->layout()->activate();
}

// Cleans on a worker thread and reports to diskCleaned(). The flag, the counter and the weak
// pointer are used in the same way as in startDisk().
void ContentViewController::onCleanDisk()
{
    if (m_diskBusy)
        return;
    m_clock.cancel(m_diskTimer);
    m_diskTimer = 0;
    diskWorkStarted();
    // Set before the worker starts, so that the notice about this clean is recognised in
    // diskChanged() and doesn't trigger a new estimate. The destructor also uses it to choose
    // between stopping a clean and stopping a scan.
    m_diskCleaning = true;
    KypCleanManager *engine = m_diskEngine;
    std::weak_ptr<bool> alive = m_alive;
    std::shared_ptr<std::atomic<int>> workers = m_diskWorkers;
    ++*workers;
    Dispatch::async([this, alive, engine, workers] {
        // Removes only the checked items of the last estimate, through the engine.
        const qint64 removed = engine->clearDiskFile().removeSize();
        --*workers;
        Dispatch::mainAsync([this, alive, removed] {
            if (!alive.expired())
                diskCleaned(removed);
        });
    });
}

// Shows what was removed and plans the next estimate. m_diskHover stays false, so CLEAN is not
// offered again for items that were just handled; diskEstimated() turns the offer back on.
void ContentViewController::diskCleaned(qint64 removed)
{
    m_diskBusy = false;
    m_diskCleaning = false;
    m_diskProgress->endAnimi();
    m_diskProgreeeView->hide();
    setSizeText(removed, localized(QStringLiteral("  SAVED")));
    m_animiView->hide();
    m_animiView->stopAnimi();
    installScan();
}

// Shows the button of the area the pointer entered, provided no job is running there. For the disk
// the engine is asked again for its current total, so CLEAN does not appear when there is nothing
// to remove.
void ContentViewController::mouseEnter(TrackView *view)
{
    if (view == m_tackView && m_memoryHover && !m_isWorking)
        m_freeButton->show();
    else if (view == m_trackView2 && m_diskHover && !m_diskBusy && m_diskEngine->totleSizeWithoutCheckAllModule() != 0)
        m_cleanButton->show();
}

void ContentViewController::mouseExit(TrackView *view)
{
    // Nothing is hidden while the hover flag is off, since the buttons are then controlled by the
    // running job and not by the pointer.
    if (view == m_tackView && m_memoryHover)
        m_freeButton->hide();
    else if (view == m_trackView2 && m_diskHover)
        m_cleanButton->hide();
}

// The settings panel

bool ContentViewController::animi() const
{
    return m_slideAnimation && m_slideAnimation->state() == QAbstractAnimation::Running;
}

// Swaps the two panels over 400 ms, downwards for the settings and upwards for the readings. With
// an area 400 high, opening moves the settings from -400 to 0 and the readings from 0 to 400;
// closing does the reverse.
void ContentViewController::slide(bool in)
{
    if (m_slideAnimation) {
        // A slide cut short doesn't send its finished signal, so its hide() is not carried out.
        // That is why both panels are shown below before the new slide begins.
        m_slideAnimation->stop();
        delete m_slideAnimation;
    }
    const int distance = m_slideArea->height();
    m_showInfoView->show();
    m_settingView->show();
    QWidget *leaving = in ? m_showInfoView : m_settingView;
    QWidget *coming = in ? m_settingView : m_showInfoView;
    // The settings come down from above; the readings come back up from below.
    coming->move(0, in ? -distance : distance);
    m_slideAnimation = new QParallelAnimationGroup(this);
    const struct
    {
        QWidget *view;
        int y;
    } moves[] = {{coming, 0}, {leaving, in ? distance : -distance}};
    for (const auto &move : moves) {
        auto *animation = new QPropertyAnimation(move.view, "pos", m_slideAnimation);
        animation->setDuration(400);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        // No start value is given, so a panel sets off from where it is now. After an interrupted
        // slide, the leaving panel continues from its halfway position instead of jumping.
        animation->setEndValue(QPoint(0, move.y));
        m_slideAnimation->addAnimation(animation);
    }
    // The leaving panel is hidden once it is out of view, which also keeps its controls out of
    // keyboard focus.
    connect(m_slideAnimation, &QAbstractAnimation::finished, leaving, &QWidget::hide);
    m_slideAnimation->start();
}

void ContentViewController::showSettingView()
{
    m_showSetting = true;
    // Brings the label and slider in line with m_lowValue before the panel becomes visible.
    setAutoVauleView();
    slide(true);
}

void ContentViewController::disappearSettingView()
{
    m_showSetting = false;
    slide(false);
    // Stores the threshold at this point, so dragging the slider doesn't write to the defaults
    // with each step.
    setAutoValue(m_lowValue);
}

// Gives the largest threshold the slider offers, in megabytes: 40 percent of the memory, rounded
// down to a full hundred. 256 pages make one megabyte, so 4194304 pages give 6553.6, which is cut
// to 6500. A reading of zeros gives 0.
long ContentViewController::maxAutoFor(const MemoryData &data)
{
    const double total = data.wired() + data.active() + data.inactive() + data.free();
    return 100 * (long(0.4 * total / 256) / 100);
}

void ContentViewController::sliderChanged(int value)
{
    m_lowValue = value;
    m_autoVauleLabel->setText(QStringLiteral("%1 M").arg(m_lowValue));
}

void ContentViewController::setAutoVauleView()
{
    m_autoVauleLabel->setText(QStringLiteral("%1 M").arg(m_lowValue));
    // The slider limits values to its range and would report the limited one through
    // sliderChanged(). With the signal blocked, m_lowValue keeps the stored number: 9000 stays
    // 9000 even if the handle stops at 6500.
    const QSignalBlocker blocker(m_memorySlider);
    m_memorySlider->setValue(int(m_lowValue));
}

void ContentViewController::onCheck()
{
    setAutoSetting();
    setCheckNSImage();
}

// Makes the panel match the stored switch: the check picture, whether the slider can be moved, and
// the colour of the figure. It has to be called after each change of the setting, as onCheck()
// does.
void ContentViewController::setCheckNSImage()
{
    const bool on = autoSetting();
    m_checkImage->setImage(NamedImage::pixmap(on ? QStringLiteral("select") : QStringLiteral("select-click")));
    m_memorySlider->setEnabled(on);
    QPalette palette = m_autoVauleLabel->palette();
    // Grey 39/255 reads as dark on the popup's panel: a lighter grey stands for "on".
    palette.setColor(QPalette::WindowText, on ? kWhite : QColor(139, 139, 139));
    m_autoVauleLabel->setPalette(palette);
}

bool ContentViewController::autoSetting()
{
    const UserDefaults &defaults = UserDefaults::standard();
    // With no stored value the feature counts as on, so the first click on the check box turns it
    // off.
    return !defaults.contains(kAutoKey) || defaults.boolForKey(kAutoKey);
}

void ContentViewController::setAutoSetting()
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(kAutoKey, !autoSetting());
    defaults.synchronize();
}

long ContentViewController::autoValue()
{
    // Values below 100, such as a stored 50, are raised to 100, the slider's lower end. There is
    // no upper limit here.
    return long(qMax<qint64>(100, UserDefaults::standard().integerForKey(kAutoValueKey)));
}

void ContentViewController::setAutoValue(long megabytes)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setInteger(kAutoValueKey, megabytes);
    defaults.synchronize();
}

// The settings menu

void ContentViewController::menuWillOpen()
{
    m_settingButton->setIcon(NamedImage::icon(QStringLiteral("helper－set－click")));
}

void ContentViewController::menuDidClose()
{
    m_settingButton->setIcon(NamedImage::icon(QStringLiteral("helper－set－normal")));
}

void ContentViewController::onSetting()
{
    emit settingWindowRequested();
}

void ContentViewController::onRunApp()
{
    emit openMainWindowRequested();
}

void ContentViewController::onFeedback()
{
    MailLink::openOrAlert(QUrl(QStringLiteral("mailto:%1?subject=Pendrat").arg(WebHost::supportAddress())), window());
}

void ContentViewController::onReview()
{
    Workspace::openUrl(WebHost::url(QStringLiteral("/")));
}

// Flips the stored value, whose meaning is the reverse of the check mark. With no key stored,
// "was" is true, so false is saved and the item is checked; the next click saves true and unchecks
// it.
void ContentViewController::onQuitSetting()
{
    UserDefaults &defaults = UserDefaults::standard();
    const bool was = !defaults.contains(kLaunchAssistantKey) || defaults.boolForKey(kLaunchAssistantKey);
    defaults.setBool(kLaunchAssistantKey, !was);
    // Checked means: keep running in the menu bar after the main window quits.
    m_quitSettingItem->setChecked(was);
    defaults.synchronize();
}

void ContentViewController::onLaunchSetting()
{
    UserDefaults &defaults = UserDefaults::standard();
    const bool on = !defaults.boolForKey(kLoginKey);
    defaults.setBool(kLoginKey, on);
    // The stored setting alone does not change the startup behaviour, so the new state is passed
    // on here as well.
    CommonFunction::startAutoRelease(on);
    // Qt has already toggled the mark when this method is called. Setting it from the stored value
    // keeps the two from drifting apart if the setting was changed elsewhere.
    m_launchSettingItem->setChecked(on);
    defaults.synchronize();
}

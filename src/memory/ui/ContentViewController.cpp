#include "memory/ui/ContentViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "memory/CPUData.h"
#include "memory/Function.h"
#include "memory/GaugeGeometry.h"
#include "memory/WebData.h"
#include "memory/ui/DataView.h"
#include "memory/ui/MemoryView.h"
#include "memory/ui/MenuProgressView.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"

namespace {

QString localized(const QString &key)
{
    return LanguageSetting::localizedString(key);
}

const QColor kWhite(255, 255, 255);
const QColor kCaption(156, 156, 156);

ImageButton *textButton(QWidget *parent, const char *name, const QString &title, const QString &image)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    button->setAlternateImage(NamedImage::pixmap(image + QStringLiteral("-click")));
    StyleTable::apply(button, title,
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 13)));
    button->setFixedHeight(30);
    button->setMinimumWidth(button->sizeHint().width() + 20);
    return button;
}

} // namespace

ContentViewController::ContentViewController(QWidget *parent, RunLoopClock &clock)
    : QWidget(parent)
    , m_clock(clock)
    , m_reader([] { return Function::shareMemoryFunction().memoryData(); })
    , m_executablePath(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("statusPopupContent"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    setPalette(palette);
    setFixedWidth(280);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);

    layout->addWidget(label("memoryText", 11, kCaption, Qt::AlignLeft));
    findChild<QLabel *>(QStringLiteral("memoryText"))->setText(localized(QStringLiteral("MEM")));
    auto *ringRow = new QHBoxLayout;
    m_showView = new MemoryView(this);
    m_showView->setObjectName(QStringLiteral("showView"));
    // The pie has a fixed radius of its own.
    const int pie = int(2 * GaugeGeometry::kPieRadius);
    m_showView->setFixedSize(pie, pie);
    layout->addWidget(m_showView, 0, Qt::AlignHCenter);
    auto *shares = new QVBoxLayout;
    m_freeText1 = label("freeText1", 22, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    m_freeText2 = label("freeText2", 10, kCaption, Qt::AlignLeft | Qt::AlignVCenter);
    m_freeText2->setWordWrap(true);
    shares->addWidget(m_freeText1);
    shares->addWidget(m_freeText2);
    ringRow->addLayout(shares, 1);
    layout->addLayout(ringRow);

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
    layout->addLayout(reports);

    auto *sizes = new QHBoxLayout;
    m_freeSizeText = label("freeSizeText", 13, kWhite, Qt::AlignRight | Qt::AlignVCenter);
    m_freeSizeText2 = label("freeSizeText2", 13, kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    sizes->addWidget(m_freeSizeText, 1);
    sizes->addWidget(label("sizeSlash", 13, kCaption, Qt::AlignCenter));
    findChild<QLabel *>(QStringLiteral("sizeSlash"))->setText(QStringLiteral("/"));
    sizes->addWidget(m_freeSizeText2, 1);
    layout->addLayout(sizes);

    m_progressView = new MenuProgressView(this);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setMem(true);
    m_progressView->setFixedHeight(8);
    m_progressView->hide();
    layout->addWidget(m_progressView);
    auto *freeRow = new QHBoxLayout;
    m_freeButton = textButton(this, "freeButton", localized(QStringLiteral("FREE UP")), QStringLiteral("bottom-button-primary"));
    connect(m_freeButton, &QAbstractButton::clicked, this, &ContentViewController::freeMemory);
    m_stopButton = textButton(this, "stopButton", localized(QStringLiteral("Stop")), QStringLiteral("bottom-button-secondary"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &ContentViewController::onStopClean);
    m_stopButton->hide();
    freeRow->addWidget(m_freeButton, 1);
    freeRow->addWidget(m_stopButton, 1);
    layout->addLayout(freeRow);

    auto *systemText = label("systemText", 11, kCaption, Qt::AlignLeft);
    systemText->setText(localized(QStringLiteral("SYSTEM")));
    layout->addWidget(systemText);
    m_cpuLabel = label("CUPDataLabel", 12, kWhite, Qt::AlignLeft);
    layout->addWidget(m_cpuLabel);
    m_cpuView = new DataView(this);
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
    m_downloadView = new DataView(this);
    m_downloadView->setObjectName(QStringLiteral("downloadView"));
    m_uploadView = new DataView(this);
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

    auto *bottom = new QHBoxLayout;
    auto *open = textButton(this, "mainWindowButton", localized(QStringLiteral("Moravel")), QStringLiteral("bottom-button-secondary"));
    connect(open, &QAbstractButton::clicked, this, &ContentViewController::openMainWindowRequested);
    auto *quit = textButton(this, "exitButton", localized(QStringLiteral("Quit")), QStringLiteral("bottom-button-secondary"));
    connect(quit, &QAbstractButton::clicked, this, &ContentViewController::quitRequested);
    bottom->addWidget(open, 1);
    bottom->addWidget(quit, 1);
    layout->addLayout(bottom);

    m_freeText2->setText(localized(QStringLiteral("FREE MEMORY AVALIABLE")));
    // The first refresh runs before the samplers exist: memory only.
    updateMemoryInfo(false, reading());
    refreshPage();
    m_webData = std::make_unique<WebData>();
    m_webData->setRefreshRate(1.0f);
    m_cpuData = std::make_unique<CPUData>();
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

ContentViewController::~ContentViewController()
{
    *m_alive = false;
    m_clock.cancel(m_timer);
    m_clock.cancel(m_restartTimer);
}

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

MemoryData ContentViewController::reading() const
{
    return m_reader ? m_reader().value_or(MemoryData()) : MemoryData();
}

void ContentViewController::refreshPage()
{
    updateMemory();
    if (!m_timer)
        m_timer = m_clock.repeat(1000, [this] { updateMemory(); });
}

void ContentViewController::updateMemory()
{
    if (!m_executablePath.isEmpty() && !QFile::exists(m_executablePath)) {
        emit applicationGone();
        return;
    }
    updateMemoryInfo(false, reading());
    if (!m_cpuData || !m_webData)
        return;
    m_webData->setCurrentBandwidth();
    m_cpuData->updateData();
    m_cpuView->update();
    if (!m_cpuData->info().isEmpty())
        m_cpuLabel->setText(m_cpuData->info());
    m_uploadView->setMax(float(m_webData->maxSend()));
    m_uploadView->update();
    m_downloadView->setMax(float(m_webData->maxRecv()));
    m_downloadView->update();
    const QString send = m_webData->sendInfo().text();
    if (!send.isEmpty()) {
        m_uploadText = QStringLiteral("%1 %2").arg(send, m_webData->sendInfo2().text());
        m_uploadLabel->setText(QStringLiteral("↑ ") + m_uploadText);
    }
    const QString recv = m_webData->recvInfo().text();
    if (!recv.isEmpty()) {
        m_downloadText = QStringLiteral("%1 %2").arg(recv, m_webData->recvInfo2().text());
        m_downloadLabel->setText(QStringLiteral("↓ ") + m_downloadText);
        emit readoutChanged();
    }
}

void ContentViewController::updateMemoryInfo(bool animated, const MemoryData &data)
{
    if (m_isWorking)
        return;
    const double used = data.wired() + data.inactive() + data.active();
    m_freeValueLabel->setText(CommonFunction::getMemorySizeString(data.free()));
    m_usedValueLabel->setText(CommonFunction::getMemorySizeString(used));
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

void ContentViewController::reallyFreeMemory()
{
    if (m_isWorking)
        return;
    m_clock.cancel(m_timer);
    m_timer = 0;
    m_clock.cancel(m_restartTimer);
    m_restartTimer = 0;
    const double freeBefore = reading().free();
    m_isWorking = true;
    m_freeButton->hide();
    m_stopButton->show();
    m_progressView->setSpeed(0.0049f);
    m_progressView->setProgress(1.0f);
    m_progressView->show();
    m_progressView->startAnimi();
    m_freeText1->setText(localized(QStringLiteral("OPTIMIZE")));

    std::weak_ptr<bool> alive = m_alive;
    const float limit = calSpeed();
    Dispatch::async([this, alive, limit, freeBefore] {
        if (!CommonFunction::hasMemoryCleaning()) {
            // The limit fires on this thread while the helper is awaited.
            QTimer stopTimer;
            stopTimer.setSingleShot(true);
            QObject::connect(&stopTimer, &QTimer::timeout, [this, alive] {
                if (!alive.expired())
                    setLastCleanDate(QDateTime::currentDateTimeUtc());
                Function::shareMemoryFunction().stopClean();
            });
            stopTimer.start(int(limit * 1000));
            Function::shareMemoryFunction().clearPurgelite([] {});
            stopTimer.stop();
        }
        Dispatch::mainAsync([this, alive, freeBefore] {
            if (!alive.expired())
                complete(freeBefore);
        });
    });
}

void ContentViewController::complete(double freeBefore)
{
    m_progressView->endAnimi();
    m_progressView->hide();
    m_isWorking = false;
    const MemoryData data = reading();
    updateMemoryInfo(true, data);
    m_freeValue = data.free() - freeBefore;
    m_freeButton->show();
    m_stopButton->hide();
    m_progressView->reset();
    m_restartTimer = m_clock.once(5000, [this] {
        m_restartTimer = 0;
        refreshPage();
    });
    emit freeFinished();
}

void ContentViewController::onStopClean()
{
    Function::shareMemoryFunction().stopClean();
}

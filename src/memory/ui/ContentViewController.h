#pragma once

#include <QDateTime>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "memory/MemoryData.h"
#include "public/RunLoopClock.h"

class CPUData;
class DataView;
class ImageButton;
class MemoryView;
class MenuProgressView;
class QLabel;
class WebData;

// The status-bar popup's content: memory ring and amounts, processor load
// and network rates refreshed every second from the moment it is made
// (whether the popup is open or not), and FREE UP, which runs the light
// helper under a time limit and shows what was measured before and after.
class ContentViewController : public QWidget
{
    Q_OBJECT

public:
    using Reader = std::function<std::optional<MemoryData>()>;

    explicit ContentViewController(QWidget *parent = nullptr, RunLoopClock &clock = RunLoopClock::main());
    ~ContentViewController() override;

    // Where memory readings come from; Function's reading by default.
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // The executable whose disappearance ends Moravel; the running one by default.
    void setExecutablePath(const QString &path) { m_executablePath = path; }

    void refreshPage();
    void updateMemory();
    void updateMemoryInfo(bool animated, const MemoryData &data);
    void setFreeSize(qint64 freePages, qint64 totalPages);
    void freeMemory();
    void reallyFreeMemory();
    void onStopClean();

    // The time limit of a free in seconds: 8 x the share in use (0 for a
    // reading with a total of 0) plus 2..7 s by the time since the last limit was reached.
    static float calSpeed(const MemoryData &data, std::optional<qint64> secondsSinceLastLimit);
    float calSpeed() const;

    bool isWorking() const { return m_isWorking; }
    bool timerRunning() const { return m_timer != 0; }
    double freeValue() const { return m_freeValue; }
    std::optional<QDateTime> lastCleanDate() const;
    void setLastCleanDate(const std::optional<QDateTime> &date);
    // The status-bar readout: download and upload texts, free memory and the share in use.
    QString downloadText() const { return m_downloadText; }
    QString uploadText() const { return m_uploadText; }
    QString memoryText() const { return m_memoryReadout; }
    float usedFraction() const { return m_usedFraction; }
    CPUData *cpuData() const { return m_cpuData.get(); }
    WebData *webData() const { return m_webData.get(); }

signals:
    void openMainWindowRequested();
    void quitRequested();
    // The executable is gone: Moravel should end.
    void applicationGone();
    // The status-bar readout changed.
    void readoutChanged();
    // A free ended.
    void freeFinished();

private:
    MemoryData reading() const;
    QLabel *label(const char *name, qreal size, const QColor &color, Qt::Alignment alignment);
    void complete(double freeBefore);

    RunLoopClock &m_clock;
    Reader m_reader;
    QString m_executablePath;
    RunLoopClock::TimerId m_timer = 0;
    RunLoopClock::TimerId m_restartTimer = 0;
    bool m_isWorking = false;
    double m_freeValue = 0;
    mutable QMutex m_dateLock;
    std::optional<QDateTime> m_lastCleanDate;
    std::unique_ptr<CPUData> m_cpuData;
    std::unique_ptr<WebData> m_webData;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_downloadText;
    QString m_uploadText;
    QString m_memoryReadout;
    float m_usedFraction = 0;

    MemoryView *m_showView = nullptr;
    QLabel *m_freeText1 = nullptr;
    QLabel *m_freeText2 = nullptr;
    QLabel *m_freeValueLabel = nullptr;
    QLabel *m_usedValueLabel = nullptr;
    QLabel *m_freeSizeText = nullptr;
    QLabel *m_freeSizeText2 = nullptr;
    QLabel *m_cpuLabel = nullptr;
    QLabel *m_downloadLabel = nullptr;
    QLabel *m_uploadLabel = nullptr;
    DataView *m_cpuView = nullptr;
    DataView *m_downloadView = nullptr;
    DataView *m_uploadView = nullptr;
    ImageButton *m_freeButton = nullptr;
    ImageButton *m_stopButton = nullptr;
    MenuProgressView *m_progressView = nullptr;
};

#pragma once

#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

// A notification that carries the latest path a walk reached, for a label
// that shows it. Walkers offer every path; at most one notice waits on the
// main queue at a time, it carries the latest path offered when it is
// delivered, and notices come at most about 30 times a second, so a fast
// walk neither floods the main thread nor holds memory.
class LatestPathNotice
{
public:
    // The least time between two notices, in milliseconds.
    static constexpr qint64 spacing = 33;

    explicit LatestPathNotice(const QString &name);

    // Any thread; cheap enough to call for every entry.
    void offer(const QString &path);

private:
    struct State
    {
        QMutex lock;
        QString latest;
        std::atomic<bool> waiting{false};
        // When the last notice was delivered, on the monotonic clock (ms).
        std::atomic<qint64> delivered{-spacing};
    };

    QString m_name;
    std::shared_ptr<State> m_state;
};

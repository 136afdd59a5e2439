#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QThread>
#include <QVariant>
#include <functional>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TextPrinter.h"

#include <ostream>

// Fixture homes for the junk engine: files of a given size, folders and links
// below the test's home folder, and a recorder of the engine's notifications.
namespace JunkTestHome {

inline QString path(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// A file of `size` bytes; its folders are made as needed.
inline QString file(const QString &relative, qint64 size = 0, const QByteArray &content = QByteArray())
{
    const QString full = path(relative);
    QDir().mkpath(full.section('/', 0, -2));
    QFile out(full);
    if (out.open(QIODevice::WriteOnly))
        out.write(content.isEmpty() ? QByteArray(size, 'x') : content);
    return full;
}

inline QString folder(const QString &relative)
{
    QDir().mkpath(path(relative));
    return path(relative);
}

inline QString link(const QString &target, const QString &relative)
{
    const QString full = path(relative);
    QDir().mkpath(full.section('/', 0, -2));
    QFile::link(target, full);
    return full;
}

// Lets notifications posted on the main thread arrive.
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

// Starts every test from an empty home and empty user defaults, with no
// notification of an earlier test still on its way.
inline void reset()
{
    drainMainQueue();
    UserDefaults::standard().clear();
    UserDefaults::standard().synchronize();
    for (const char *name : {"Library", ".Trash", "Pictures", "outside"}) {
        if (QFileInfo(path(name)).isSymLink())
            QFile::remove(path(name));
        else
            QDir(path(name)).removeRecursively();
    }
}

inline void setIgnoreList(const QStringList &paths)
{
    UserDefaults::standard().setValue("SystemIgnoreList", paths);
}

// Keeps every notification of the given names, in arrival order.
class Recorder
{
public:
    explicit Recorder(const QStringList &names)
    {
        for (const QString &name : names)
            NotificationCenter::defaultCenter().addObserver(&m_owner, name, [this](const Notification &n) { m_seen.append(n); });
    }
    QList<Notification> all() const { return m_seen; }
    QList<QVariant> objects(const QString &name) const
    {
        QList<QVariant> out;
        for (const Notification &n : m_seen) {
            if (n.name == name)
                out.append(n.object);
        }
        return out;
    }
    int count() const { return int(m_seen.size()); }

private:
    QObject m_owner;
    QList<Notification> m_seen;
};

} // namespace JunkTestHome

#include <atomic>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ScanOperation.h"

namespace JunkTestHome {

// The scanned item of the category at that path, or none.
inline ScaneOuputObjectPtr itemAt(KypCleanManager &engine, int module, const QString &full)
{
    for (const ScaneOuputObjectPtr &item : engine.discData().value(module)) {
        if (item->path() == full)
            return item;
    }
    return nullptr;
}

// Polls until the condition holds or about `ms` milliseconds have gone.
inline bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 2) {
        if (condition())
            return true;
        QThread::msleep(2);
    }
    return condition();
}

// A task that holds its queue slot until released or cancelled, then reports
// an empty list; it records how many tasks of its kind ran at once.
class GateOperation : public ScanOperation
{
public:
    explicit GateOperation(int module, std::atomic<int> *running = nullptr, std::atomic<int> *peak = nullptr)
        : ScanOperation(module)
        , m_running(running)
        , m_peak(peak)
    { }
    void main() override
    {
        if (m_running) {
            const int now = ++*m_running;
            int seen = m_peak->load();
            while (now > seen && !m_peak->compare_exchange_weak(seen, now)) { }
        }
        started = true;
        while (!released && !isCancelled())
            QThread::msleep(1);
        if (m_running)
            --*m_running;
        report({});
    }
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};

private:
    std::atomic<int> *m_running;
    std::atomic<int> *m_peak;
};

} // namespace JunkTestHome

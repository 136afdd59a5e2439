#pragma once

#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

#include "platform/FileRemover.h"

// The remover of the process while it lives: holds the first removal asked
// of it (to the Trash or for good) on the clean's worker until release(), so
// a test can press Stop while a clean runs, then counts what is asked after.
class HeldRemover : public FileRemover
{
public:
    HeldRemover();
    ~HeldRemover() override;
    HeldRemover(const HeldRemover &) = delete;
    HeldRemover &operator=(const HeldRemover &) = delete;

    bool removeItem(const QString &path) override;
    bool moveToTrash(const QString &path, QString *trashedPath = nullptr) override;

    // Whether a removal is being held (or was).
    bool reached() const { return m_calls.load() > 0; }
    void release();
    // Every path asked for, the held one first.
    QStringList asked() const;

private:
    void hold(const QString &path);

    std::atomic<int> m_calls{0};
    QSemaphore m_open;
    mutable std::mutex m_lock;
    QStringList m_asked;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <sys/types.h>
#include <thread>

// Another program swapping two names of one folder by
// renameat2(RENAME_EXCHANGE), over and over on a thread of its own, for as
// long as it lives: a clean that checks an item by one lookup and acts on it
// by another sooner or later acts on the wrong one.
class NameSwapper
{
public:
    // Returns once the first exchange was tried.
    NameSwapper(const QString &first, const QString &second);
    ~NameSwapper();
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

    // The inode of what is at the path (a link not followed), 0 when nothing.
    static ino_t inodeOf(const QString &path);
    // The name in the folder that holds the inode (hidden names too); empty when none.
    static QString nameOf(const QString &folder, ino_t inode);

private:
    QByteArray m_first;
    QByteArray m_second;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

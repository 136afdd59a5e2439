#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

// Another program swapping two names while a clean runs: a thread exchanges
// the two entries by renameat2(RENAME_EXCHANGE) until stopped or until it has
// done so `limit` times. Both names hold something at every instant. The
// constructor returns once the first exchange is done, so the swapping is
// under way when the clean starts; which name holds which entry afterwards
// is up to chance, so tests look entries up by inode.
class NameSwapper
{
public:
    NameSwapper(const QString &first, const QString &second, int limit = 200000);
    ~NameSwapper();
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

    // Ends the swapping and waits for the thread.
    void stop();

    // The inode of what the path names (a link not followed); 0 when nothing.
    static quint64 inodeOf(const QString &path);
    // The name in the folder that holds the inode (hidden names too); empty when none.
    static QString nameOf(const QString &folder, quint64 inode);
    // Whether an entry of the folder has the inode.
    static bool inodeIn(const QString &folder, quint64 inode);

private:
    QByteArray m_first;
    QByteArray m_second;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_started{false};
    std::thread m_thread;
};

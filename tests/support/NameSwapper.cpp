/*
 * Exchanges two directory entries from a background thread and finds entries again by their inode.
 * Two atomic flags link the threads: the constructor yields until the thread sets m_started, and
 * stop() sets m_stop and joins. The names are encoded before the thread starts and do not change
 * afterwards, so it reads them without a lock.
 */
#include "support/NameSwapper.h"

#include <QDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/FileName.h"

NameSwapper::NameSwapper(const QString &first, const QString &second, int limit)
    : m_first(FileName::encode(first))
    , m_second(FileName::encode(second))
{
    m_thread = std::thread([this, limit] {
        for (int done = 0; done < limit && !m_stop.load(); ++done) {
            // glibc before 2.28 has no wrapper; the call itself is older.
            ::syscall(SYS_renameat2, AT_FDCWD, m_first.constData(), AT_FDCWD, m_second.constData(), 2 /* RENAME_EXCHANGE */);
            m_started.store(true);
        }
        // Set here too, because with a limit of 0 the loop body does not run and the constructor
        // would wait forever.
        m_started.store(true);
    });
    while (!m_started.load())
        std::this_thread::yield();
}

NameSwapper::~NameSwapper()
{
    stop();
}

void NameSwapper::stop()
{
    m_stop.store(true);
    // A joined thread is no longer joinable, so the destructor can call stop() again after a test
    // has done so.
    if (m_thread.joinable())
        m_thread.join();
}

quint64 NameSwapper::inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(FileName::encode(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QString NameSwapper::nameOf(const QString &folder, quint64 inode)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (inodeOf(folder + QLatin1Char('/') + name) == inode)
            return name;
    }
    return QString();
}

bool NameSwapper::inodeIn(const QString &folder, quint64 inode)
{
    return !nameOf(folder, inode).isEmpty();
}

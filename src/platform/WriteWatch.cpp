#include "platform/WriteWatch.h"

#include <QByteArray>
#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

WriteWatch::WriteWatch(int fd)
{
    m_queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_queue < 0)
        return;
    // The descriptor's own file, wherever names take it; only writes are
    // queued, so a program renaming it all the time never fills the queue.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    if (::inotify_add_watch(m_queue, path.constData(), IN_MODIFY) < 0) {
        ::close(m_queue);
        m_queue = -1;
    }
}

WriteWatch::~WriteWatch()
{
    if (m_queue >= 0)
        ::close(m_queue);
}

bool WriteWatch::written() const
{
    if (m_queue < 0)
        return true;
    const QMutexLocker locker(&m_lock);
    // Any notice at all: a write, an overflow that may hide one, or the
    // watch's end, after which nothing would be told.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = ::read(m_queue, buffer, sizeof buffer);
        if (got > 0) {
            m_written = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno != EAGAIN)
            m_written = true;
        return m_written;
    }
}

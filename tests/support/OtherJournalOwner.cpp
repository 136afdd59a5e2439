/*
 * Takes an exclusive lock on the journal's folder without waiting and holds it for as long as the
 * descriptor is open.
 */
#include "support/OtherJournalOwner.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/PrivateNames.h"

OtherJournalOwner::OtherJournalOwner()
{
    QDir().mkpath(PrivateNames::folder());
    const QByteArray path = QFile::encodeName(PrivateNames::folder());
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A flock() lock belongs to the open file description, so a second open conflicts even within
    // the same process.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

OtherJournalOwner::~OtherJournalOwner()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

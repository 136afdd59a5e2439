#include "support/NameSwapper.h"

#include <QDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/FileName.h"

namespace {

// glibc before 2.28 has no wrapper; the call itself is older.
int exchange(const QByteArray &a, const QByteArray &b)
{
    return int(::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 2 /* RENAME_EXCHANGE */));
}

} // namespace

NameSwapper::NameSwapper(const QString &first, const QString &second)
    : m_first(FileName::encode(first))
    , m_second(FileName::encode(second))
{
    m_thread = std::thread([this] {
        while (!m_done.load()) {
            exchange(m_first, m_second);
            m_started.store(true);
        }
    });
    while (!m_started.load())
        std::this_thread::yield();
}

NameSwapper::~NameSwapper()
{
    m_done.store(true);
    m_thread.join();
}

ino_t NameSwapper::inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(FileName::encode(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QString NameSwapper::nameOf(const QString &folder, ino_t inode)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (inodeOf(folder + QLatin1Char('/') + name) == inode)
            return name;
    }
    return QString();
}

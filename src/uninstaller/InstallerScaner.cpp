#include "uninstaller/InstallerScaner.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/RealHome.h"
#include "platform/SharedInstance.h"
#include "public/QueueAddition.h"

namespace {
std::atomic<InstallerScaner *> g_shared{nullptr};

bool endsWith(const char *name, size_t length, const char *suffix)
{
    const size_t n = std::strlen(suffix);
    return length > n && std::memcmp(name + length - n, suffix, n) == 0;
}
} // namespace

InstallerScaner *InstallerScaner::shareInstance()
{
    if (InstallerScaner *installed = g_shared.load())
        return installed;
    static SharedInstance<InstallerScaner> shared([] { return new InstallerScaner(); });
    return shared.get();
}

void InstallerScaner::setShared(InstallerScaner *scaner)
{
    g_shared.store(scaner);
}

InstallerScaner::InstallerScaner(const QString &root)
    : m_root(root)
{ }

void InstallerScaner::scanInstaller()
{
    {
        QMutexLocker locker(&m_lock);
        if (m_started)
            return;
        m_started = true;
    }
    Dispatch::async([this] {
        const QStringList found = findInstallers(m_root.isEmpty() ? RealHome::path() : m_root);
        QMutexLocker locker(&m_lock);
        m_paths = found;
        m_finish.store(true, std::memory_order_release);
        m_finished.wakeAll();
    });
}

void InstallerScaner::waitFinish()
{
    scanInstaller();
    QMutexLocker locker(&m_lock);
    while (!m_finish.load(std::memory_order_acquire))
        m_finished.wait(&m_lock);
}

QStringList InstallerScaner::installPaths() const
{
    QMutexLocker locker(&m_lock);
    return m_paths;
}

bool InstallerScaner::isInstallerName(const QString &name)
{
    const QByteArray raw = FileName::encode(name);
    const size_t length = size_t(raw.size());
    return endsWith(raw.constData(), length, ".dmg") || endsWith(raw.constData(), length, ".pkg")
        || endsWith(raw.constData(), length, ".mpkg");
}

QStringList InstallerScaner::findInstallers(const QString &root)
{
    QStringList found;
    QList<QByteArray> stack;
    QueueAddition::queuePush(stack, FileName::encode(root));
    while (std::optional<QByteArray> next = QueueAddition::queuePop(stack)) {
        const QByteArray &dirPath = *next;
        const int fd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        const QByteArray prefix = dirPath.endsWith('/') ? dirPath : dirPath + '/';
        while (const struct dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            const size_t length = std::strlen(name);
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_LNK);
            }
            if (type == DT_DIR) {
                // Hidden folders and bundles are never entered ("." and ".." are hidden too).
                if (name[0] == '.' || endsWith(name, length, ".app"))
                    continue;
                QueueAddition::queuePush(stack, prefix + name);
            } else if (type == DT_REG) {
                if (endsWith(name, length, ".dmg") || endsWith(name, length, ".pkg") || endsWith(name, length, ".mpkg"))
                    found.append(FileName::decode(prefix + name));
            }
        }
        ::closedir(dir);
    }
    found.sort();
    return found;
}

#include "platform/CarriedAttributes.h"
#include "platform/SystemReason.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Attributes the kernel keeps for itself or that stand for permissions only
// their own file system understands: never carried.
bool carried(const QByteArray &name)
{
    static const char *const kept[] = {"system.nfs4_acl", "system.richacl", "security.evm", "security.ima", "security.selinux"};
    for (const char *own : kept) {
        if (name == own)
            return false;
    }
    return true;
}

QString why(const QByteArray &name, int error)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(name), SystemReason::words(error));
}

// Reads a list or a value whose size the system tells first; it may grow
// between the two calls (ERANGE), so a few tries.
template <typename Call> bool readSized(Call call, QByteArray *out)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        out->resize(size);
        const ssize_t got = size == 0 ? 0 : call(out->data(), size_t(size));
        if (got >= 0) {
            out->truncate(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Extended attributes' names of the open item; false with errno set when
// they cannot be listed.
bool namesOf(int fd, QList<QByteArray> *names)
{
    QByteArray list;
    if (!readSized([fd](char *buffer, size_t size) { return ::flistxattr(fd, buffer, size); }, &list))
        return false;
    *names = list.split('\0');
    names->removeAll(QByteArray());
    return true;
}

// What the process may not set, or the file system does not keep.
bool mayNotSet(int error)
{
    return error == EPERM || error == EACCES || error == ENOTSUP;
}

} // namespace

CarriedAttributes CarriedAttributes::of(int fd, QStringList *notKept)
{
    CarriedAttributes attributes;
    QList<QByteArray> names;
    if (!namesOf(fd, &names)) {
        // A file system without extended attributes has none to carry.
        if (errno != ENOTSUP && notKept)
            notKept->append(why("its extended attributes", errno));
        return attributes;
    }
    for (const QByteArray &name : names) {
        if (!carried(name))
            continue;
        QByteArray value;
        if (readSized([fd, &name](char *buffer, size_t size) { return ::fgetxattr(fd, name.constData(), buffer, size); }, &value))
            attributes.m_values.emplace_back(name, value);
        else if (errno != ENODATA && notKept)
            notKept->append(why(name, errno));
    }
    return attributes;
}

void CarriedAttributes::applyTo(int fd, const struct stat &st, QStringList *notKept) const
{
    mode_t mode = st.st_mode & 07777;
    // Before the mode: a change of owner clears set-ID bits.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // At least the group, where the process belongs to it.
        const bool groupKept = ::fchown(fd, uid_t(-1), st.st_gid) == 0;
        mode &= ~mode_t(groupKept ? S_ISUID : S_ISUID | S_ISGID);
    }
    // A copy made in a folder with a default ACL inherits one; the
    // original's own say goes, none where it had none.
    for (const char *acl : {"system.posix_acl_access", "system.posix_acl_default"}) {
        if (std::none_of(m_values.cbegin(), m_values.cend(), [acl](const auto &value) { return value.first == acl; }))
            ::fremovexattr(fd, acl);
    }
    ::fchmod(fd, mode);
    // An access ACL agrees with the mode it was read beside, so the order of the two does not matter.
    for (const auto &[name, value] : m_values) {
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && notKept)
            notKept->append(why(name, errno));
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(fd, times);
}

int CarriedAttributes::replaceOn(int fd, const struct stat &st, QByteArray *what) const
{
    const auto failed = [what](const QByteArray &name, int error) {
        if (what)
            *what = name;
        return error ? error : EIO;
    };
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return failed("owner", errno);
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM)
        return failed("owner", errno);
    QList<QByteArray> has;
    namesOf(fd, &has);
    for (const QByteArray &name : has) {
        const bool kept = std::any_of(m_values.cbegin(), m_values.cend(), [&name](const auto &value) { return value.first == name; });
        // Security labels are the system's to give.
        if (!kept && !name.startsWith("security.") && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA && !mayNotSet(errno))
            return failed(name, errno);
    }
    for (const auto &[name, value] : m_values) {
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && !mayNotSet(errno))
            return failed(name, errno);
    }
    // Last: a change of owner clears the set-id bits, and the mode agrees
    // with the ACL just set (its mask is the group's bits).
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return failed("mode", errno);
    return 0;
}

void CarriedAttributes::applyToLink(int folder, const QByteArray &name, const struct stat &st)
{
    ::fchownat(folder, name.constData(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(folder, name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

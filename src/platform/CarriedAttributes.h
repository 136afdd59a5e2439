#pragma once

#include <QByteArray>
#include <QStringList>
#include <utility>
#include <vector>

struct stat;

// What a file or folder carries beside its bytes, for copies into another
// file system: its extended attributes of every namespace the process may
// read (user.* such as tags or where a download came from, and the POSIX
// ACLs, which are the attributes system.posix_acl_access and
// system.posix_acl_default), and its owner. A move within one disk keeps all
// of it; a copy across disks keeps what the destination takes and names the
// rest, as mv does.
class CarriedAttributes
{
public:
    // The extended attributes of the open item; what cannot be read is
    // named in *notKept.
    static CarriedAttributes of(int fd, QStringList *notKept = nullptr);

    // Gives the open copy the owner `st` names (where the process may;
    // otherwise set-user-ID and set-group-ID bits are not carried over to a
    // copy owned by someone else), its mode, these attributes, and last its
    // times. Each attribute the destination refuses is named in *notKept
    // with the system's reason.
    void applyTo(int fd, const struct stat &st, QStringList *notKept) const;

    // For a file that takes the place of the one these were read from (`st`
    // as looked at): its owner where the process may set it, these
    // attributes (those it has and they lack, such as an ACL taken from its
    // folder, go; the system's security labels stay) and the mode; its times
    // stay its own. What the process may not set or the file system does
    // not keep is left out, as a user's own copy leaves it; any other
    // failure answers its errno, *what naming it, and 0 means done.
    int replaceOn(int fd, const struct stat &st, QByteArray *what = nullptr) const;

    // The owner and times of a link, which carries no mode (or of a pipe or
    // a socket made anew), made as the entry `name` of the open folder.
    static void applyToLink(int folder, const QByteArray &name, const struct stat &st);

    bool isEmpty() const { return m_values.empty(); }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_values;
};

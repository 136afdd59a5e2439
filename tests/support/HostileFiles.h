#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Things that are not what their name says, put where a program's file is
// expected: a named pipe (a read would block), a link to /dev/zero (a read
// never ends), a 4 GiB sparse file (a whole read fills memory) and a folder.
namespace HostileFiles {

enum Kind { Pipe, LinkToZero, Sparse4GiB, Folder };

inline QList<Kind> allKinds()
{
    return {Pipe, LinkToZero, Sparse4GiB, Folder};
}

const char *nameOf(Kind kind);
// Replaces whatever is at `path` (folders made as needed); fails the test when it cannot.
void place(Kind kind, const QString &path);
// Removes what place() put there.
void clear(const QString &path);
// Runs `work` on a thread of its own and waits up to `deadlineMs` for it.
// False when it did not end by then: a reader stuck on a pipe at one of
// `pipes` is then released (the pipe is opened for writing and closed) so
// the thread can end before the test does.
bool endsInTime(const std::function<void()> &work, const QStringList &pipes, int deadlineMs = 20000);

} // namespace HostileFiles

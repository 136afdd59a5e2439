#pragma once

#include <QString>

// A small tmpfs mounted over a folder (made when missing) for as long as the
// object lives, so a move crosses file systems. Needs root; a test checks
// mounted() and skips where mounting is not allowed.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &folder, const QByteArray &size = "64m");
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

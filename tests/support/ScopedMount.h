#pragma once

#include <QString>
#include <ostream>

// A file system mounted for one test and unmounted (detached, so a busy one
// goes too) when the object goes, whatever became of the test. Where mounting
// is not allowed, mounted() is false and the test skips.
class ScopedMount
{
public:
    enum class Kind {
        Tmpfs, // an empty tmpfs of 64 MiB at most
        Bind, // `from` seen again (the same disk, another mount)
        Ramfs, // an empty ramfs, which keeps no extended attributes
    };

    // Mounts onto the folder `at`, made when missing.
    ScopedMount(Kind kind, const QString &at, const QString &from = QString());
    ~ScopedMount();
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;

    bool mounted() const { return m_mounted; }
    static const char *name(Kind kind);

private:
    QString m_at;
    bool m_mounted = false;
    // The mount's root, held so it is unmounted even when a removal moved it elsewhere.
    int m_root = -1;
};

// Test names and failure lines show the kind by name.
inline void PrintTo(ScopedMount::Kind kind, std::ostream *os)
{
    *os << ScopedMount::name(kind);
}

#include "duplicates/ContentCompare.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/AliasRecord.h"
#include "public/QaWebUtility.h"

namespace {

// Small enough that a set of many files compared side by side holds
// little memory, large enough that reads stay few.
constexpr qint64 kChunk = 64 * 1024;
// Past this many files in one set, whole-content digests stand in for the
// side-by-side reads so the set does not hold that many files open.
constexpr qsizetype kMostOpen = 32;

class Fd
{
public:
    explicit Fd(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC))
    { }
    ~Fd() { close(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

bool readFully(int fd, char *buffer, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, buffer, size_t(length), offset);
        if (n <= 0)
            return false;
        buffer += n;
        length -= n;
        offset += n;
    }
    return true;
}

struct Member
{
    int index;
    std::unique_ptr<Fd> fd;
    std::vector<char> buffer;
};

QList<QList<int>> setsByDigest(const QStringList &paths, qint64 size, const std::atomic<bool> *stop)
{
    QList<QPair<QString, int>> digests;
    for (int i = 0; i < paths.size(); ++i) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        if (QFileInfo(paths.at(i)).size() != size)
            continue;
        const QString digest = QaWebUtility::hashFile(paths.at(i), QaWebUtility::SHA256, stop);
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        if (!digest.isEmpty())
            digests.append({digest, i});
    }
    QList<QList<int>> sets;
    QList<QString> keys;
    for (const auto &[digest, index] : std::as_const(digests)) {
        const qsizetype at = keys.indexOf(digest);
        if (at < 0) {
            keys.append(digest);
            sets.append(QList<int>{index});
        } else {
            sets[at].append(index);
        }
    }
    sets.removeIf([](const QList<int> &set) { return set.size() < 2; });
    return sets;
}

bool isAliasHead(const char *bytes, qint64 length)
{
    const QByteArray &magic = AliasRecord::magic();
    return length >= magic.size() && std::memcmp(bytes, magic.constData(), size_t(magic.size())) == 0;
}

} // namespace

std::optional<quint64> ContentCompare::headHash(const QString &path, qint64 size, bool *isAlias)
{
    if (isAlias)
        *isAlias = false;
    const Fd fd(path);
    if (fd.get() < 0 || size <= 0)
        return std::nullopt;
    char buffer[kSample];
    const qint64 length = std::min<qint64>(kSample, size);
    if (!readFully(fd.get(), buffer, length, 0))
        return std::nullopt;
    if (isAlias && isAliasHead(buffer, length)) {
        *isAlias = true;
        return std::nullopt;
    }
    return quint64(qHash(QByteArrayView(buffer, length), 0));
}

QString ContentCompare::sampledKey(const QString &path, bool *isAlias)
{
    if (isAlias)
        *isAlias = false;
    const Fd fd(path);
    if (fd.get() < 0)
        return {};
    const off_t size = ::lseek(fd.get(), 0, SEEK_END);
    if (size <= 0)
        return {};
    const qint64 reads = std::min<qint64>(size / kSample + 1, 3);
    const qint64 step = size / reads;
    // Fetched once: looking the digest up on every call contends for the
    // library's lock when many workers key at once.
    static EVP_MD *const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!md5 || !context || EVP_DigestInit_ex(context.get(), md5, nullptr) != 1)
        return {};
    char buffer[kSample];
    for (qint64 i = 0; i < reads; ++i) {
        const qint64 offset = i * step;
        const qint64 length = std::min<qint64>(kSample, size - offset);
        if (!readFully(fd.get(), buffer, length, offset))
            return {};
        if (i == 0 && isAlias && isAliasHead(buffer, length)) {
            *isAlias = true;
            return {};
        }
        if (EVP_DigestUpdate(context.get(), buffer, size_t(length)) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QList<QList<int>> ContentCompare::identicalSets(const QStringList &paths, qint64 size, const std::atomic<bool> *stop)
{
    if (paths.size() < 2)
        return {};
    if (paths.size() > kMostOpen)
        return setsByDigest(paths, size, stop);

    const qint64 chunk = std::min(kChunk, std::max<qint64>(size, 1));
    std::vector<Member> members;
    members.reserve(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        auto fd = std::make_unique<Fd>(paths.at(i));
        struct stat st;
        if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != size)
            continue;
        ::posix_fadvise(fd->get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        members.push_back(Member{i, std::move(fd), std::vector<char>(size_t(chunk))});
    }

    // Each set holds positions in `members`; a set of one is done.
    std::vector<std::vector<size_t>> sets(1);
    for (size_t m = 0; m < members.size(); ++m)
        sets[0].push_back(m);
    for (qint64 offset = 0; offset < size; offset += chunk) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        const qint64 length = std::min(chunk, size - offset);
        std::vector<std::vector<size_t>> next;
        for (const std::vector<size_t> &set : sets) {
            std::vector<std::vector<size_t>> parts;
            for (size_t m : set) {
                Member &member = members[m];
                if (!readFully(member.fd->get(), member.buffer.data(), length, offset))
                    continue;
                auto same = std::find_if(parts.begin(), parts.end(), [&](const std::vector<size_t> &part) {
                    return std::memcmp(members[part.front()].buffer.data(), member.buffer.data(), size_t(length)) == 0;
                });
                if (same == parts.end())
                    parts.push_back({m});
                else
                    same->push_back(m);
            }
            for (std::vector<size_t> &part : parts) {
                if (part.size() >= 2)
                    next.push_back(std::move(part));
                else
                    members[part.front()].fd->close();
            }
        }
        sets = std::move(next);
        if (sets.empty())
            return {};
    }

    QList<QList<int>> result;
    for (const std::vector<size_t> &set : sets) {
        QList<int> indices;
        for (size_t m : set)
            indices.append(members[m].index);
        result.append(indices);
    }
    std::sort(result.begin(), result.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    return result;
}

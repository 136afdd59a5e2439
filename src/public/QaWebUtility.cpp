/*
 * Computes MD5, SHA-1, SHA-256 and SHA-512 digests through OpenSSL's EVP calls, over whole files,
 * samples of a file or bytes in memory. Each route takes a context from startDigest, feeds it data
 * and ends with finishDigest, whose raw bytes the text-returning methods turn into hexadecimal. A
 * failure at any stage comes back as an empty or null result. Nothing is kept between calls but
 * the MD5 method that sampledMd5 fetches.
 */
#include "public/QaWebUtility.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/SystemReason.h"

namespace {

// Null marks an unknown kind; callers test for it before they open a file or make a context.
const EVP_MD *digestOfKind(int kind)
{
    switch (kind) {
    case QaWebUtility::MD5:
        return EVP_md5();
    case QaWebUtility::SHA1:
        return EVP_sha1();
    case QaWebUtility::SHA256:
        return EVP_sha256();
    case QaWebUtility::SHA512:
        return EVP_sha512();
    default:
        return nullptr;
    }
}

struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Null when the context cannot be made or initialised; one that fails to initialise is freed by
// its owner here.
Context startDigest(const EVP_MD *md)
{
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1)
        return nullptr;
    return context;
}

QByteArray finishDigest(EVP_MD_CTX *context)
{
    // Room for the longest digest; `length` receives the real size, 16 bytes for MD5 and 64 for
    // SHA-512.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, out, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), static_cast<qsizetype>(length));
}

} // namespace

QString QaWebUtility::hashFile(const QString &path, int kind, const std::atomic<bool> *stop)
{
    if (!digestOfKind(kind))
        return {};
    return hashOpenFile(OutsideFile::open(path), kind, stop);
}

QString QaWebUtility::hashOpenFile(const OutsideFile::Handle &file, int kind, const std::atomic<bool> *stop)
{
    const EVP_MD *md = digestOfKind(kind);
    if (!md || !file.isOpen())
        return {};
    Context context = startDigest(md);
    if (!context)
        return {};
    char buffer[4096];
    for (qint64 offset = 0;;) {
        // Looked at before every read, so a stop waits for one 4096-byte piece at most.
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        // Until the end, not the size seen at opening: some regular files say 0 bytes.
        const ssize_t n = ::pread(file.descriptor(), buffer, sizeof buffer, off_t(offset));
        // The offset has not moved, so an interrupted read is simply repeated at the same place.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ConsoleLog::log(QStringLiteral("Not hashing %1: %2").arg(file.displayPath(), SystemReason::words(errno)));
            return {};
        }
        if (n == 0)
            break;
        // Advances by what was really read, so a short read leaves no gap.
        offset += n;
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(n)) != 1)
            return {};
    }
    const QByteArray digest = finishDigest(context.get());
    if (digest.isEmpty())
        return {};
    return QString::fromLatin1(digest.toHex());
}

QString QaWebUtility::sampledMd5(const OutsideFile::Handle &file, QByteArray *firstSample)
{
    constexpr qint64 kSample = 4096;
    const qint64 size = file.size();
    if (!file.isOpen() || size <= 0)
        return {};
    // A size of 10,000 gives 3 reads and a step of 3333: offsets 0, 3333 and 6666, the last cut to
    // 3334 bytes. A size of 100 gives one read of all 100.
    const qint64 reads = std::min<qint64>(size / kSample + 1, 3);
    const qint64 step = size / reads;
    // Fetched once: looking the digest up on every call contends for the
    // library's lock when many workers key at once.
    static EVP_MD *const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    // The static is set once, so if the fetch failed every later call returns null too.
    Context context = md5 ? startDigest(md5) : nullptr;
    if (!context)
        return {};
    char buffer[kSample];
    for (qint64 i = 0; i < reads; ++i) {
        const qint64 offset = i * step;
        const qint64 length = std::min<qint64>(kSample, size - offset);
        if (!file.readAt(buffer, length, offset))
            return {};
        // Filled as soon as the first read succeeds, so it can hold bytes even when a later read
        // makes the result null.
        if (i == 0 && firstSample)
            *firstSample = QByteArray(buffer, qsizetype(length));
        if (EVP_DigestUpdate(context.get(), buffer, size_t(length)) != 1)
            return {};
    }
    const QByteArray digest = finishDigest(context.get());
    return digest.isEmpty() ? QString() : QString::fromLatin1(digest.toHex());
}

QByteArray QaWebUtility::digestData(const QByteArray &data, int kind)
{
    const EVP_MD *md = digestOfKind(kind);
    if (!md)
        return {};
    Context context = startDigest(md);
    if (!context || EVP_DigestUpdate(context.get(), data.constData(), static_cast<size_t>(data.size())) != 1)
        return {};
    return finishDigest(context.get());
}

QString QaWebUtility::hashData(const QByteArray &data, int kind)
{
    const QByteArray digest = digestData(data, kind);
    if (digest.isEmpty())
        return {};
    return QString::fromLatin1(digest.toHex());
}

QString QaWebUtility::hashString(const QString &text, int kind)
{
    return hashData(text.toUtf8(), kind);
}

#include "public/QaWebUtility.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace {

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

Context startDigest(const EVP_MD *md)
{
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1)
        return nullptr;
    return context;
}

QByteArray finishDigest(EVP_MD_CTX *context)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, out, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), static_cast<qsizetype>(length));
}

} // namespace

QString QaWebUtility::hashFile(const QString &path, int kind, const std::atomic<bool> *stop)
{
    const EVP_MD *md = digestOfKind(kind);
    if (!md)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Context context = startDigest(md);
    if (!context)
        return {};
    char buffer[4096];
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(n)) != 1)
            return {};
    }
    const QByteArray digest = finishDigest(context.get());
    if (digest.isEmpty())
        return {};
    return QString::fromLatin1(digest.toHex());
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

/*
 * Encrypts or decrypts a whole byte array in one call through OpenSSL's EVP interface. Key and IV
 * texts are first brought to a fixed 16 bytes, then the cipher is set up, fed the data once and
 * finished. Failures return a null array, so callers must test isNull() rather than isEmpty().
 */
#include "public/DataAES.h"

#include <memory>
#include <openssl/evp.h>

namespace {

const int kBlock = 16;

// Lets unique_ptr release the context through OpenSSL on each early return.
struct CipherFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

} // namespace

QByteArray DataAES::cipherMaterial(const QString &text)
{
    // A zero-filled buffer holding the text and its terminating zero; 16 bytes are used.
    QByteArray material(kBlock + 1, '\0');
    // The cut counts bytes, so it can split a multi-byte character.
    const QByteArray utf8 = text.toUtf8().left(kBlock);
    std::copy(utf8.cbegin(), utf8.cend(), material.begin());
    return material.left(kBlock);
}

QByteArray DataAES::AES128Operation(const QByteArray &data, int operation, const QString &key, const QString &iv)
{
    if (operation != Encrypt && operation != Decrypt)
        return {};
    const QByteArray keyBytes = cipherMaterial(key);
    const QByteArray ivBytes = cipherMaterial(iv);
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    if (!context)
        return {};
    const auto *keyData = reinterpret_cast<const unsigned char *>(keyBytes.constData());
    const auto *ivData = reinterpret_cast<const unsigned char *>(ivBytes.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyData, ivData, operation == Encrypt ? 1 : 0) != 1)
        return {};

    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes encrypt to 32, and 16
    // also to 32.
    QByteArray out(data.size() + kBlock, '\0');
    auto *outData = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(
            context.get(), outData, &written, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<int>(data.size()))
        != 1)
        return {};
    int tail = 0;
    // Encryption writes the padded last block here; decryption checks and strips the padding, so
    // bad input may fail only at this step.
    if (EVP_CipherFinal_ex(context.get(), outData + written, &tail) != 1)
        return {};
    out.resize(written + tail);
    // An empty result is still a result, not a failure.
    if (out.isNull())
        out = QByteArray("", 0);
    return out;
}

QByteArray DataAES::AES128DecryptWithKey(const QByteArray &data, const QString &key, const QString &iv)
{
    return AES128Operation(data, Decrypt, key, iv);
}

/*
 * Packs patterns and digests into one keyed archive, as the lists "code" and "md5", then enciphers
 * the archive with AES and writes it to a file.
 */
#include "support/VirusTestRecord.h"

#include <QVariantList>
#include <QVariantMap>

#include "platform/KeyedArchive.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "support/TestFiles.h"

namespace VirusTestRecord {

void write(const QString &path, const QList<Pattern> &patterns, const QList<Digest> &digests)
{
    QVariantList codes;
    for (const Pattern &pattern : patterns) {
        // The length is stored beside the bytes, so a pattern of 68 bytes has "bytes" set to 68.
        codes.append(QVariantMap{{"start_index", pattern.start}, {"bytes", qint64(pattern.bytes.size())}, {"virus_code", pattern.bytes},
            {"virus_name", pattern.name}});
    }
    QVariantList md5;
    // The text stored under "md5_code" comes from the digest's sha256 field.
    for (const Digest &digest : digests)
        md5.append(QVariantMap{{"md5_code", digest.sha256}, {"information", digest.name}});
    const QByteArray archive = KeyedArchive::encode(QVariantMap{{"code", codes}, {"md5", md5}});
    // Whoever reads the record must decipher it with this same pair, number 1.
    const CipherKeys::Pair pair = CipherKeys::pair(1);
    TestFiles::write(path, DataAES::AES128Operation(archive, DataAES::Encrypt, pair.key, pair.iv));
}

QByteArray eicarText()
{
    // Joined here so that no file of the repository holds the text itself.
    return QByteArray("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + QByteArray("EICAR-STANDARD-ANTIVIRUS-") + QByteArray("TEST-FILE!$H+H*");
}

} // namespace VirusTestRecord

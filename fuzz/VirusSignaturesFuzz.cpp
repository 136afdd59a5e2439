// The virus signature list ("CV.data"): the bytes serve as the deciphered
// keyed archive (enciphered here under the shipped pair) and as the raw
// file, and the signatures read are tried on a small file.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "security/VirtualScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static const QString sample = [] {
        const QString path = root.path() + QStringLiteral("/sample.bin");
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes.append(char(i * 7));
        writeBytes(path, bytes);
        return path;
    }();
    static const CipherKeys::Pair pair = CipherKeys::pair(1);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString list = root.path() + QStringLiteral("/CV.data");

    for (const QByteArray &contents : {DataAES::AES128Operation(bytes, DataAES::Encrypt, pair.key, pair.iv), bytes}) {
        writeBytes(list, contents);
        VirtualScan scan;
        scan.setSignaturePath(list);
        scan.loadVir();
        ScaneOuputObjectList found;
        scan.checkVirus(sample, found);
        scan.getVirusFromFilePath(sample, 300);
    }
    return 0;
}

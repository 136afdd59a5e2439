// Raw camera files from the user's disk: LibRaw takes out the embedded
// preview, which then goes through the engine's preview cache.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "photos/RowFunction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/input.CR2");
    const QString out = root.path() + QStringLiteral("/preview.CR2");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QFile::remove(out);
    RowFunction::saveRowWithLibRaw(path, out);
    return 0;
}

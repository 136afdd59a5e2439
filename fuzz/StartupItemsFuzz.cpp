// Login-item lists and launch agents from the user's disk: the bytes become
// the loginitems list, the loginwindow list and a launch agent; each is
// scanned on both system versions and every listed item switched off and on.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "startup/StartupFunction.h"

namespace {
void writeBytes(const QString &path, const uint8_t *data, size_t size)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    RealHome::setOverride(root.path());
    static StartupFunction engine;
    for (const char *version : {"10.15", "10.7"}) {
        QDir(root.path() + QStringLiteral("/Library")).removeRecursively();
        UserDefaults::standard().clear();
        UserDefaults::standard().setValue(QStringLiteral("MoravelSystemVersion"), QString::fromLatin1(version));
        writeBytes(StartupFunction::loginItemsPath(), data, size);
        writeBytes(StartupFunction::loginWindowPath(), data, size);
        writeBytes(StartupFunction::launchAgentsPath() + QStringLiteral("/input.plist"), data, size);
        engine.scanObjects();
        for (const StartObjectPtr &item : engine.data()) {
            engine.setObjEnable(item, true);
            engine.setObjEnable(item, false);
        }
        engine.createCleanData(engine.data());
    }
    return 0;
}

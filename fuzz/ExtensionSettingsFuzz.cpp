// Browser files from the user's disk: the bytes serve as Chrome's preference
// file (listing and edit), as a Firefox profile's add-on list and as an
// add-on archive whose icon is taken out.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "platform/RealHome.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static bool ready = [] {
        RealHome::setOverride(root.path() + QStringLiteral("/home"));
        SystemRoot::setOverride(root.path() + QStringLiteral("/system"));
        return true;
    }();
    (void)ready;
    static SearchApplications engine(QStringLiteral("FUZZ"), true);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString chrome = SearchApplications::chromeProfileFolder();
    writeBytes(chrome + QStringLiteral("/Preferences"), bytes);
    writeBytes(chrome + QStringLiteral("/Extensions/aaaa/1/x"), "x");
    engine.searchChromExtension();
    SearchApplications::cleanChromExtension({QStringLiteral("aaaa")});

    const QString profile = SearchApplications::firefoxProfilesFolder() + QStringLiteral("/p.default");
    // Inside the profile: an add-on path outside it is never believed.
    const QString archive = profile + QStringLiteral("/extensions/addon@example.xpi");
    writeBytes(profile + QStringLiteral("/extensions.json"), bytes);
    writeBytes(archive, bytes);
    engine.parseSetting(profile);
    const QJsonObject addon{{QStringLiteral("descriptor"), archive}, {QStringLiteral("iconURL"), QStringLiteral("chrome://a/b/icon.png")}};
    writeBytes(
        profile + QStringLiteral("/extensions.json"), QJsonDocument(QJsonObject{{QStringLiteral("addons"), QJsonArray{addon}}}).toJson());
    QDir(SearchApplications::firefoxIconCacheFolder()).removeRecursively();
    engine.parseSetting(profile);
    return 0;
}

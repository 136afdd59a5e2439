// The adware definition list ("adware.plist"): the bytes serve as the
// deciphered keyed archive (enciphered here under the shipped pair) and as
// the raw file, and every record read is searched for in a small home.
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "Adware/AdwareDefinition.h"
#include "Adware/AdwareInventory.h"
#include "Adware/AdwareScanner.h"
#include "FuzzFiles.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "uninstaller/SystemRoot.h"

namespace {
// One application, complete from the start.
class FixedInventory : public AdwareInventory
{
public:
    // Does nothing, so the list filled during setup stays as it is for every input.
    void searchApplications(const QStringList &) override { }
    bool done() const override { return true; }
    AppItemList allApplications() const override { return applications; }
    AppItemList applications;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static locals are destroyed in reverse order, so the scanner goes before the inventory it
    // points to, and the folder goes last.
    static QTemporaryDir root;
    static FixedInventory inventory;
    static AdwareScanner scanner;
    // Runs once, on the first input. Later inputs search the same home, and nothing here puts its
    // files back between them.
    static bool ready = [] {
        qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toUtf8());
        const QString home = root.path() + QStringLiteral("/home");
        RealHome::setOverride(home);
        SystemRoot::setOverride(root.path() + QStringLiteral("/system"));
        const QString app = root.path() + QStringLiteral("/system/Applications/Search.app");
        writeBytes(app + QStringLiteral("/Contents/MacOS/run"), "run");
        AppItemPtr item = AppItem::create();
        item->setPath(app);
        item->setName(QStringLiteral("Search.app"));
        item->setBundleID(QStringLiteral("com.example.search"));
        inventory.applications.append(item);
        // Made by hand because the next write does not go through writeBytes, which creates parent
        // folders itself.
        QDir().mkpath(home + QStringLiteral("/Library/LaunchAgents"));
        // Program names the executable written above, so the agent points at a file that exists
        // inside the listed application.
        PlistCodec::writeFile(home + QStringLiteral("/Library/LaunchAgents/com.search.agent.plist"),
            QVariantMap{{QStringLiteral("Label"), QStringLiteral("com.search.agent")},
                {QStringLiteral("Program"), QString(app + QStringLiteral("/Contents/MacOS/run"))}},
            false);
        writeBytes(home + QStringLiteral("/Library/Safari/Extensions/Search.safariextz"), "x");
        writeBytes(home + QStringLiteral("/Library/Search/x"), "x");
        scanner.setInventory(&inventory);
        return true;
    }();
    (void)ready;
    static const CipherKeys::Pair pair = CipherKeys::pair(2);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Enciphering first lets the reader's deciphering give back the fuzz bytes, so mutations reach
    // the archive parser instead of turning into noise.
    for (const QByteArray &contents : {DataAES::AES128Operation(bytes, DataAES::Encrypt, pair.key, pair.iv), bytes}) {
        // Counts afresh for each form: of six records, four are searched and the fifth ends the
        // loop, so one input costs at most eight searches.
        int searched = 0;
        for (const QVariant &record : AdwareDefinition::recordsFromResource(contents)) {
            // A few records are enough to reach every area.
            if (++searched > 4)
                break;
            // A record that is not a dictionary becomes an empty map and is still searched for.
            scanner.getAdware(record.toMap());
        }
    }
    return 0;
}

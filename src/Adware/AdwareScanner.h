#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWaitCondition>
#include <atomic>

#include "Adware/Adware.h"
#include "Adware/AdwareDefinition.h"
#include "public/CleanData.h"

class AdwareInventory;

// The adware engine: looks for the traces each family of the bundled
// definition list leaves (applications, browser add-ons, profile-folder
// entries, launch files, fixed paths), one group per family found, and
// removes the checked findings for good through FileRemover.
//
// Scans and removals run synchronously on the caller's thread; stopScan and
// stopClean may come from any thread. The result list is replaced as a whole
// under the engine's lock and handed out as snapshots; the groups are shared
// and guard their own finding lists. "adwaresPathScanModuleFinsh" (object: the
// fragment being matched against the applications) goes to the main thread.
// No command is ever run, and nothing is moved to the Trash.
class AdwareScanner
{
public:
    AdwareScanner();
    AdwareScanner(const AdwareScanner &) = delete;
    AdwareScanner &operator=(const AdwareScanner &) = delete;

    static AdwareScanner *shareInstance();

    static QString progressNotification() { return QStringLiteral("adwaresPathScanModuleFinsh"); }
    static QString ignoreListKey() { return QStringLiteral("AdwareIgnoreList"); }

    // The enciphered definition list, read afresh by every scan; the bundled
    // "adware.plist" unless set.
    QString definitionPath() const;
    void setDefinitionPath(const QString &path);
    // The application inventory; nullptr puts the uninstaller's back. Not owned.
    void setInventory(AdwareInventory *inventory);

    // ---- scan ------------------------------------------------------------

    // Called where a scan is asked for (the screen's thread), before the
    // worker runs startScan: forgets an earlier stop, so a stop pressed at any
    // moment from here on ends the coming scan.
    void askScan();
    // Scans; a stop since askScan() ends it at once.
    void startScan();
    // The running scan ends at its next look, also while it waits for the inventory.
    void stopScan();
    bool isCancelled() const { return m_isCancelled.load(); }
    // Whether a scan runs, for whichever caller started it.
    bool isScanning() const { return m_scanning.load() > 0; }
    // Replaces adwares with the groups found (those finished when stopped).
    void scan();
    // All areas of one record, in their fixed order; nullptr when nothing is found.
    AdwarePtr getAdware(const QVariantMap &record);
    AdwarePtr getAdware(const AdwareDefinition &definition);

    // Asks the inventory for the applications of "/Applications" and the home
    // and waits, sleeping between looks, until it is complete or the scan stops.
    void scanApp();
    AdwareList scanApp(const QStringList &fragments);
    // Firefox, then Safari, then Chrome findings.
    AdwareList scanExtensions(const QStringList &fragments);
    // Empty also when there is no Firefox profile.
    AdwareList scanExtensionWithFirefox(const QStringList &fragments);
    // The first profile folder ending in ".default"; empty when none.
    static QString firefoxSettingPath();
    AdwareList parseSetting(const QString &profile, const QStringList &fragments);
    AdwareList scanExtensionWithSafari(const QStringList &fragments);
    AdwareList scanExtensionWithChrome(const QStringList &fragments);
    AdwareList scanPreferences(const QStringList &fragments);
    // Launch files by path, then the programs they start; a program counts
    // only inside a bundle named by the definition's "app" or "extensions"
    // fragments, or inside one of its "path" entries.
    AdwareList scanLaunch(const QStringList &patterns, const AdwareDefinition &owner = AdwareDefinition());
    AdwareList scanOtherPath(const QStringList &paths);
    AdwareList scanLaunchWithContent(const QStringList &fragments);

    // The folders whose entries are the candidate launch files: the home's
    // "Library/LaunchAgents", then the system's LaunchAgents and LaunchDaemons.
    static QStringList launchFolders();
    // A fixed path with a leading "~" component standing for the home folder.
    static QString expandTilde(const QString &path);
    // The program a launch file starts, cut to its application bundle;
    // empty when there is none.
    static QString programOf(const QVariantMap &agent);
    // Whether a program path may become a finding of the definition.
    static bool isOwnProgram(const QString &program, const AdwareDefinition &owner);

    // ---- result ----------------------------------------------------------

    AdwareList adwares() const;
    void setAdwares(const AdwareList &groups);
    // Over every item of every group, each counted once however many
    // findings reach it.
    qint64 size() const;
    qint64 count() const;
    qint64 selectSize() const;
    qint64 selectCount() const;
    void setDataCheck(bool check);
    void createEmptyData();
    // Takes the finding out of the group at that index (the group stays);
    // the caller writes the ignore list.
    void ignoreData(const AdwarePtr &finding, int module);

    // ---- removal ---------------------------------------------------------

    // One clean line per checked item (once for the findings of one path);
    // the first names the module.
    void createCleanData();
    CleanDataList adwareCleanData() const;
    // Removes every checked finding for good, each only while it is the
    // item the scan saw (FileRemover::removeScanned), and returns those that
    // went, one per item. What is still there afterwards leaves its group for
    // cannotObjs, with why; a finding the Stop cut short stays in its group,
    // checked, and is listed by stoppedObjs.
    AdwareList clearData();
    // The bytes the last clearData took off the disk: the findings that went
    // and what a Stop let go of a folder it cut short.
    qint64 cleanedBytes() const { return m_cleanedBytes.load(); }
    void stopClean() { m_cStop.store(true); }
    bool cleanStopped() const { return m_cStop.load(); }
    // Takes the extension out of Chrome's settings table.
    static bool cleanChromExtension(const QString &identifier);
    // The groups with at least one checked finding.
    AdwareList cleanData() const;
    AdwareList cannotObjs() const;
    // The findings the last removal's Stop cut short, each with the size that
    // stayed, and the checked ones it came before.
    AdwareList stoppedObjs() const;
    // Drops the findings left behind whose path is gone by now.
    void updateCannotObj();

private:
    // Stopped: a Stop cut the removal of the item short; it stays, whole-looking.
    enum class Fate { Removed, Gone, Stayed, Stopped };
    QVariantList loadDefinitions() const;
    // The first finding of each item of every group, or of the checked ones.
    AdwareList distinctFindings(bool checkedOnly) const;
    Fate removeFinding(const AdwarePtr &item, QString *why);
    // Both answer the bytes that went of the finding.
    qint64 keepStopped(const AdwarePtr &finding);
    // Lists the checked items the Stop came before (those without a fate).
    void keepUnreached(const QHash<QString, Fate> &fateOf);
    qint64 countWhatWent(const AdwarePtr &finding);
    AdwareInventory *inventory() const;
    // A checked finding of the path, sized by its own entry.
    static AdwarePtr finding(const QString &path, const QString &name);
    static QStringList ignoreList();
    void recordCannotRemove(const AdwarePtr &finding);

    mutable QMutex m_lock;
    AdwareList m_adwares;
    AdwareList m_cannotObjs;
    AdwareList m_stoppedObjs;
    CleanDataList m_adwareCleanData;
    QString m_definitionPath;
    AdwareInventory *m_inventory = nullptr;

    std::atomic<bool> m_isCancelled{false};
    std::atomic<int> m_scanning{0};
    std::atomic<bool> m_cStop{false};
    std::atomic<qint64> m_cleanedBytes{0};
    QMutex m_waitLock;
    QWaitCondition m_stopped;
};

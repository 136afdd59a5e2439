#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

#include "public/ScaneOuputObject.h"
#include "security/VirusCodeObj.h"
#include "security/VirusMD5Obj.h"

// The virus engine: walks the chosen folders depth-first, tests each regular
// file against the byte patterns and then the whole-file digests of the
// bundled signature list, and removes the checked findings for good.
//
// Scans and removals run synchronously on the caller's (worker) thread; the
// stop flags may be set from any thread. Progress and completion are posted on
// the main thread: "VirPathUpdate" (object: the entry's path) for every entry,
// "VirScanFInish" once per scan, "VirClearFInish" once per removal.
class VirtualScan
{
public:
    // A file bigger than this is not tested at all.
    static constexpr qint64 maxTestedSize = 36563000;
    // The digest is computed only up to this size.
    static constexpr qint64 maxDigestSize = 37099999;

    VirtualScan();
    VirtualScan(const VirtualScan &) = delete;
    VirtualScan &operator=(const VirtualScan &) = delete;

    static VirtualScan &shareVirtualScan();

    // "Malware" when the name contains "Malware", else "Spyware" when it
    // contains "Expl", else "Virus"; letter case is ignored.
    static QString typeNameWithName(const QString &name);

    // Scan type 0 is the Home Scan, 1 the Custom Scan; others give empty texts.
    static QString typeName(int type);
    static QString typeDes(int type);
    static QString typeImage(int type);

    // True for paths under /proc, /sys and /dev: their entries are no files on
    // disk, and reading them blocks or has side effects.
    static bool isOutsideDiskPath(const QString &path);

    // The enciphered signature list read by loadVir(); the bundled "CV.data"
    // unless set before the first load.
    QString signaturePath() const { return m_signaturePath; }
    void setSignaturePath(const QString &path) { m_signaturePath = path; }

    // Loads the signatures once for this instance; a missing or unreadable
    // list leaves both lists empty for good.
    void loadVir();
    // The extensions (without the dot, letter case as written) never tested.
    QStringList getFilterFileSubs();

    // Called where a scan is asked for (the screen's thread), before the
    // worker runs startSearchVirus: forgets an earlier stop, so a stop pressed
    // at any moment from here on ends the coming scan.
    void askScan() { m_stop = false; }
    // Replaces virs with the findings under the roots (none when stopped since
    // askScan()); ends with "VirScanFInish".
    void startSearchVirus(const QStringList &roots);
    void stopScan() { m_stop = true; }
    void stopClear() { m_stopClean = true; }
    // Called where the removal is asked for, before the worker runs
    // cleanVir: forgets an earlier stop, so a stop from here on holds.
    void askClean() { m_stopClean = false; }

    // Tests one file and appends a finding when it is infected. Only regular
    // files are opened; links and special files count as clean.
    void checkVirus(const QString &path, ScaneOuputObjectList &result);
    // The threat name, or an empty text for a clean file.
    QString getVirusFromFilePath(const QString &path, qint64 fileSize);
    // The byte-pattern test alone.
    QString checkVirus(const QString &path, qint64 fileSize);
    // One slice of a file, or a null array.
    static QByteArray getPartDataFromFile(const QString &path, qint64 offset, qint64 length);
    // The digest test alone: the threat name or an empty text.
    QString checkVirusByHas256Code(const QString &path);
    QString getInformationWhenMD5Matched(const QString &digest) const;

    qint64 selectCount() const;
    void loadReport();
    // Removes the checked findings for good; returns how many went.
    qint64 cleanVir();

    bool stop() const { return m_stop; }
    bool stopClean() const { return m_stopClean; }
    QStringList subFiles() const { return m_subFiles; }
    qint64 scanCount() const { return m_scanCount; }
    ScaneOuputObjectList virs() const { return m_virs; }
    void setVirs(const ScaneOuputObjectList &virs) { m_virs = virs; }
    double scanTime() const { return m_scanTime; }
    qint64 exploitCount() const { return m_exploitCount; }
    qint64 virusesCount() const { return m_virusesCount; }
    qint64 malwareCount() const { return m_malwareCount; }
    QList<VirusCodeObj> virusCodes() const { return m_virusCodes; }
    QList<VirusMD5Obj> md5Codes() const { return m_md5Codes; }

private:
    QString verdictForFile(int fd, qint64 fileSize);
    QString patternVerdict(int fd, qint64 fileSize) const;
    QString digestVerdict(int fd) const;
    bool isSkippedName(const QString &path);
    void walkFolder(const QString &folder, QStringList &stack);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stopClean{false};
    QStringList m_subFiles;
    qint64 m_scanCount = 0;
    ScaneOuputObjectList m_virs;
    double m_scanTime = 0;
    qint64 m_exploitCount = 0;
    qint64 m_virusesCount = 0;
    qint64 m_malwareCount = 0;
    QList<VirusCodeObj> m_virusCodes;
    QList<VirusMD5Obj> m_md5Codes;
    // The first name of each digest, so a lookup needs no walk of the list.
    QHash<QString, QString> m_firstNameOfDigest;
    bool m_loaded = false;
    QString m_signaturePath;
};

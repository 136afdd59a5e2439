#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <memory>

class ScanModuleData;
using ScanModuleDataPtr = std::shared_ptr<ScanModuleData>;
using ScanModuleDataList = QList<ScanModuleDataPtr>;

// One module row of a scan or clean progress table (a junk category, a
// browser, a chosen folder). Rows belong to their table; the engine and the
// screen share them through ScanModuleDataPtr. isScaning may be written by a
// worker while the screen reads it; everything else is main-thread only.
class ScanModuleData
{
public:
    ScanModuleData() = default;
    ScanModuleData(const ScanModuleData &) = delete;
    ScanModuleData &operator=(const ScanModuleData &) = delete;

    static ScanModuleDataPtr create() { return std::make_shared<ScanModuleData>(); }

    // The module's number, by which its row is found.
    qint64 module() const { return m_module; }
    void setModule(qint64 module) { m_module = module; }

    bool isScaning() const { return m_isScaning.load(); }
    void setIsScaning(bool scanning) { m_isScaning.store(scanning); }

    // The path being scanned now.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Icon name or file path.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    // The module takes part in the scan.
    bool selectScan() const { return m_selectScan; }
    void setSelectScan(bool select) { m_selectScan = select; }

    // Bytes found so far.
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }

    // Share of the total found, 0 to 1.
    float degree() const { return m_degree; }
    void setDegree(float degree) { m_degree = degree; }

    // Sets every row's degree to its size over the sum of all sizes, or 0
    // when that sum is 0. Tables call it after every size report.
    static void recomputeDegrees(const ScanModuleDataList &rows);

private:
    qint64 m_module = 0;
    std::atomic<bool> m_isScaning{false};
    QString m_path;
    QString m_icon;
    bool m_selectScan = false;
    qint64 m_size = 0;
    float m_degree = 0.0f;
};

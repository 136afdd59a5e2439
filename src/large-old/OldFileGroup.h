#pragma once

#include "large-old/CustomFileInfo.h"

// A list of found records with its totals and check state: what a size bucket
// and a display group have in common.
//
// Threads: filled by the scan's worker, then read, checked and sorted on the
// main thread; the clean takes handled records out on its worker while no
// screen rebuilds its lists.
class OldFileGroup
{
public:
    virtual ~OldFileGroup() = default;

    const CustomFileInfoList &files() const { return m_files; }
    CustomFileInfoList &mutableFiles() { return m_files; }
    void setFiles(const CustomFileInfoList &files) { m_files = files; }
    void addFile(const CustomFileInfoPtr &file) { m_files.append(file); }

    // Sums of all sizes and of the checked ones.
    qint64 fileSize() const;
    qint64 fileSizeWithCheck() const;
    qint64 fileCount() const { return m_files.size(); }
    qint64 fileCountWithCheck() const;
    // 0 when nothing (or no file at all) is checked, 2 when every file is, 1 otherwise.
    int checkStatus() const;
    void setCheck(bool check);
    // By the current sort choice (CustomFileInfo::compareWithSort).
    void sortData();

    // The same check state over any list of records.
    static int checkStatus(const CustomFileInfoList &files);

private:
    CustomFileInfoList m_files;
};

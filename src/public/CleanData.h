#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>

class CleanData;
using CleanDataPtr = std::shared_ptr<CleanData>;
using CleanDataList = QList<CleanDataPtr>;

// One line of the cleaning screen. A tool builds its lines fresh for each
// clean, in the order the screen shows them, and hands the same list (shared
// pointers) to the cleaning screen and to its engine.
//
// Threads: everything but finish, failed, size and sizeLeft is filled before
// the list is handed over. The engine's worker then sets failed (when the
// line did not succeed), perhaps the size that went and what stayed, and
// afterwards finish; the screen's timer polls finish and, once it sees it,
// may read failed. All four are atomics, so what the worker wrote is seen by
// the next poll.
class CleanData
{
public:
    CleanData() = default;
    CleanData(const CleanData &) = delete;
    CleanData &operator=(const CleanData &) = delete;

    static CleanDataPtr create() { return std::make_shared<CleanData>(); }

    // A file or folder path, or a module or category name. The screen shows
    // its last component as the title and the whole text as the detail.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Bytes the line will free; shown only when above 0. A clean's worker
    // may set what left the disk before it finishes the line.
    qint64 size() const { return m_size.load(std::memory_order_acquire); }
    void setSize(qint64 size) { m_size.store(size, std::memory_order_release); }

    // What stayed of a line the removal left in part (a Stop, a mount
    // inside, an entry that would not go), as the tool's report counts it;
    // -1 when the tool told nothing. A failed line that tells it shows what
    // went (size) and what stayed.
    qint64 sizeLeft() const { return m_sizeLeft.load(std::memory_order_acquire); }
    void setSizeLeft(qint64 left) { m_sizeLeft.store(left, std::memory_order_release); }
    // Both figures of such a line at once.
    void setWhatWent(qint64 went, qint64 left)
    {
        setSize(went);
        setSizeLeft(left);
    }

    // Icon name or file path.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    // Set on the first line of each module; shown while that line is current.
    QString moduleIcon() const { return m_moduleIcon; }
    void setModuleIcon(const QString &icon) { m_moduleIcon = icon; }
    QString moduleName() const { return m_moduleName; }
    void setModuleName(const QString &name) { m_moduleName = name; }

    // Hide the detail line.
    bool noShowPath() const { return m_noShowPath; }
    void setNoShowPath(bool hide) { m_noShowPath = hide; }

    // The tool's own token for the line (a category number, a
    // ScaneOuputObjectPtr, a list of them); the screen never reads it.
    QVariant obj() const { return m_obj; }
    void setObj(const QVariant &obj) { m_obj = obj; }

    // The line's work is done, whatever its outcome.
    bool finish() const { return m_finish.load(std::memory_order_acquire); }
    void setFinish(bool finish) { m_finish.store(finish, std::memory_order_release); }
    // The line's work did not succeed; meaningful once finish is set.
    bool failed() const { return m_failed.load(std::memory_order_acquire); }
    void setFailed(bool failed) { m_failed.store(failed, std::memory_order_release); }

    // Why the line failed, in the console's English words (the screen looks
    // them up in the string tables); empty when nothing more is known. Set
    // with failed and before finish, on the thread that sets finish.
    QString failedWhy() const { return m_failedWhy; }
    void setFailedWhy(const QString &why) { m_failedWhy = why; }

    // Ends every line the worker never reached (a Stop came first) as failed,
    // so that nothing left on the disk reads as cleaned.
    static void failUnfinished(const CleanDataList &lines)
    {
        for (const CleanDataPtr &line : lines) {
            if (line->finish())
                continue;
            line->setFailed(true);
            line->setFinish(true);
        }
    }

    // The individual paths the line removes.
    QStringList cleanPaths() const { return m_cleanPaths; }
    void setCleanPaths(const QStringList &paths) { m_cleanPaths = paths; }
    void addCleanPath(const QString &path) { m_cleanPaths.append(path); }

private:
    QString m_path;
    std::atomic<qint64> m_size{0};
    std::atomic<qint64> m_sizeLeft{-1};
    QString m_icon;
    QString m_moduleIcon;
    QString m_moduleName;
    bool m_noShowPath = false;
    QVariant m_obj;
    std::atomic<bool> m_finish{false};
    std::atomic<bool> m_failed{false};
    QString m_failedWhy;
    QStringList m_cleanPaths;
};

Q_DECLARE_METATYPE(CleanDataPtr)

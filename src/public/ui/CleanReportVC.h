#pragma once

#include "public/CleanData.h"
#include "public/CleanReportTracker.h"

#include <QWidget>

class CleanReportDelegate;
class CleanReportListView;
class ImageAnimiView;
class QLabel;
class QScrollArea;
class QVariantAnimation;

// The cleaning screen every tool shows while its engine removes what the user
// checked: one row per line, the current row with a spinner and kept in view,
// passed rows with a tick (or a problem mark for a failed line). The tool sets
// the lines and its delegate before showing it, starts its engine, and hears
// willCleanFinish and cleanFinish back. Make a new screen for every clean.
class CleanReportVC : public QWidget, private CleanReportTracker::Observer
{
    Q_OBJECT
public:
    explicit CleanReportVC(QWidget *parent = nullptr, RunLoopClock &clock = RunLoopClock::main());
    ~CleanReportVC() override;

    CleanDataList datas() const { return m_tracker.datas(); }
    void setDatas(const CleanDataList &datas);
    // Not owned.
    CleanReportDelegate *delegate() const { return m_tracker.delegate(); }
    void setDelegate(CleanReportDelegate *delegate) { m_tracker.setDelegate(delegate); }
    // Ends the screen at its next poll.
    bool stop() const { return m_tracker.stop(); }
    void setStop(bool stop) { m_tracker.setStop(stop); }
    // Embedded in the one-click page: keep the compact layout.
    bool onScan() const { return m_onScan; }
    void setOnScan(bool onScan);
    // Cycle the current line's paths through its detail text.
    bool animPath() const { return m_tracker.animPath(); }
    void setAnimPath(bool animPath) { m_tracker.setAnimPath(animPath); }

    // Starts polling; showing the screen the first time does it too.
    void start();
    // The engine's work has returned: the list shows its end at once.
    void workEnded() { m_tracker.workEnded(); }

    const CleanReportTracker &tracker() const { return m_tracker; }
    qint64 index() const { return m_tracker.index(); }
    bool finish() const { return m_tracker.finish(); }
    QString title() const;
    QString moduleNameText() const;
    QString moduleIconName() const { return m_moduleIcon; }
    CleanReportListView *listView() const { return m_listView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    ImageAnimiView *animiView() const { return m_animiView; }
    // Where the list is scrolling to.
    int scrollTarget() const { return m_scrollTarget; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void currentLineChanged(qint64 previous, qint64 current) override;
    void scrollOneRow() override;
    void showCleanPath(const QString &path) override;
    void pollingEnded() override;
    void reportEnded() override;
    void clearCleanPath() override;
    void cleanCompleted() override;

    void showModule(const CleanData &line);
    void placeSpinner();
    void applyLayout();
    void setTitle(const QString &englishText);

    RunLoopClock &m_clock;
    CleanReportTracker m_tracker;
    bool m_onScan = false;
    bool m_started = false;
    QString m_moduleIcon;
    int m_scrollTarget = 0;
    RunLoopClock::TimerId m_waitTimer = 0;

    QLabel *m_titleLabel;
    QLabel *m_moduleImage;
    QLabel *m_moduleName;
    QWidget *m_lineView;
    QScrollArea *m_scrollView;
    CleanReportListView *m_listView;
    ImageAnimiView *m_animiView;
    QVariantAnimation *m_scrollAnimation;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QListView>
#include <QStringList>

class CountedListModel;
class QTimer;

// The items of a running clean in a clean progress pane: one row per path
// with its icon, its name and a spinner that turns while the clean runs.
// Once it is over a row can show its outcome: a tick, or the problem sign
// with the reason on a line of its own under the name. The wheel scrolls the
// list only from six rows' height on. Rows are painted, never built, so a
// clean of a hundred thousand items shows as quickly as one of ten.
class CleanSpinnerList : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    // The extra height of a row that says why it stayed.
    static constexpr int reasonHeight = 18;

    explicit CleanSpinnerList(QWidget *parent = nullptr);
    ~CleanSpinnerList() override;

    // New rows for the paths, their spinners turning or not.
    void setPaths(const QStringList &paths, bool cleaning);
    // A finished list hides its spinners instead of only stopping them.
    void setIdleSpinnersHidden(bool hidden) { m_idleSpinnersHidden = hidden; }
    // The row's outcome: a tick when its item went, else the problem sign
    // and the reason (already in the interface language) under its name.
    void markRow(int row, bool done, const QString &reason = QString());
    // The reason shown under a row; empty when it has none.
    QString reasonOf(int row) const { return m_reasons.value(row); }

    int numberOfRows() const { return int(m_paths.size()); }
    QString pathOf(int row) const { return m_paths.value(row); }
    // The name a row shows (the path's last component).
    static QString nameOf(const QString &path);
    // The image a row's mark shows: "check-ok", "check-problem", or empty
    // while it has no outcome.
    QString markOf(int row) const;
    // The row's spinner turns (the clean runs and the row has no outcome).
    bool isSpinning(int row) const;
    // The row shows its spinner or its mark at all.
    bool isMarkShown(int row) const;
    // The angle the turning spinners are drawn at, in degrees (negative clockwise).
    qint64 spinnerAngle() const { return m_angle; }
    // One turn of the spinners.
    void tick();

    // The wheel scrolls the list.
    bool enable() const { return m_enable; }
    int contentHeight() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Mark : char { NoMark = 0, Done = 1, Problem = 2 };
    void updateWheel();
    char markAt(int row) const;

    CountedListModel *m_model;
    QStringList m_paths;
    QByteArray m_marks;
    // Only rows that stayed have one.
    QHash<int, QString> m_reasons;
    bool m_cleaning = false;
    bool m_idleSpinnersHidden = false;
    bool m_enable = false;
    qint64 m_angle = 0;
    QTimer *m_spinTimer;
};

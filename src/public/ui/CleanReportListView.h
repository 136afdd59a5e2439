#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

class CleanReportTracker;

// The rows of the cleaning screen, one 48-pt row per line: icon, title, detail
// text, size and, on the right, the line's status: a tick or a problem mark for
// passed lines, the spinner's place for the current one, a waiting animation
// for those still to come. It paints what the tracker says and owns no state
// of the clean.
class CleanReportListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int statusSize = 20;

    explicit CleanReportListView(const CleanReportTracker &tracker, QWidget *parent = nullptr);

    // Resizes to the number of lines and repaints.
    void reload();
    void updateRow(qint64 row);
    QRect rowRect(qint64 row) const;
    // Where the status image, the spinner or the waiting animation sits.
    QRect statusRect(qint64 row) const;

    // With moving paths, only the row of the path label shows a detail text.
    void setPathAnimiRow(qint64 row);
    qint64 pathAnimiRow() const { return m_pathAnimiRow; }
    void setPathAnimiText(const QString &text);
    QString pathAnimiText() const { return m_pathAnimiText; }

    // One step of the waiting animation of every row still to come.
    void advanceWaitFrame();

    // What a row shows.
    QString titleText(qint64 row) const;
    QString detailText(qint64 row) const;
    // The size the line frees; for a line the removal left in part, what
    // went and what stayed, on two lines.
    QString sizeText(qint64 row) const;
    bool tellsWhatStayed(qint64 row) const;
    // "check-ok", "check-problem", a waiting frame, or empty for the current row.
    QString statusImageName(qint64 row) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap iconFor(qint64 row) const;

    const CleanReportTracker &m_tracker;
    qint64 m_pathAnimiRow = -1;
    QString m_pathAnimiText;
    int m_waitFrame = 0;
    mutable QHash<qint64, QPixmap> m_icons;
};

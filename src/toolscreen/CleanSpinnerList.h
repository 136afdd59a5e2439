#pragma once

#include <QList>
#include <QStringList>

#include "public/ui/DisableScrollView.h"

class ImageAnimiView;

// The items of a running clean in a clean progress pane: one row per path
// with its icon, its name and a spinner that turns while the clean runs.
// Once it is over a row can show its outcome: a tick, or the problem sign
// with the reason on a line of its own under the name. The wheel scrolls the
// list only from six rows' height on.
class CleanSpinnerList : public DisableScrollView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    // The extra height of a row that says why it stayed.
    static constexpr int reasonHeight = 18;

    explicit CleanSpinnerList(QWidget *parent = nullptr);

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
    // Builds the row of a path, as the list does for each of its rows.
    QWidget *rowView(int row, QWidget *parent);
    QList<ImageAnimiView *> spinners() const { return m_spinners; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRows();
    int heightOf(int row) const;

    QStringList m_paths;
    QStringList m_reasons;
    bool m_cleaning = false;
    bool m_idleSpinnersHidden = false;
    QWidget *m_tableView;
    QList<QWidget *> m_rows;
    QList<ImageAnimiView *> m_spinners;
};

#pragma once

#include <QList>
#include <QStringList>

#include "public/ui/DisableScrollView.h"

class ImageAnimiView;

// The items of a running clean in a clean progress pane: one row per path
// with its icon, its name and a spinner that turns while the clean runs.
// The wheel scrolls the list only from six rows on.
class CleanSpinnerList : public DisableScrollView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit CleanSpinnerList(QWidget *parent = nullptr);

    // New rows for the paths, their spinners turning or not.
    void setPaths(const QStringList &paths, bool cleaning);
    // A finished list hides its spinners instead of only stopping them.
    void setIdleSpinnersHidden(bool hidden) { m_idleSpinnersHidden = hidden; }

    int numberOfRows() const { return int(m_paths.size()); }
    // Builds the row of a path, as the list does for each of its rows.
    QWidget *rowView(int row, QWidget *parent);
    QList<ImageAnimiView *> spinners() const { return m_spinners; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRows();

    QStringList m_paths;
    bool m_cleaning = false;
    bool m_idleSpinnersHidden = false;
    QWidget *m_tableView;
    QList<QWidget *> m_rows;
    QList<ImageAnimiView *> m_spinners;
};

#pragma once

#include <QListView>
#include <QPointer>

class CountedListModel;

// A list of painted rows of one height where the row under the mouse becomes
// a live widget (its buttons, its path bar), so a list of any length holds
// at most one row widget. A click on a painted row's check box is reported
// without making the row live. Subclasses make the live widget and say
// where the check box sits.
class HoverRowList : public QListView
{
    Q_OBJECT
public:
    explicit HoverRowList(QWidget *parent = nullptr);
    ~HoverRowList() override;

    // Makes a row the hovered one (-1 none), as the mouse does.
    void hoverRow(int row);
    // The hovered row, -1 none.
    int liveRowIndex() const { return m_live ? m_liveRow : -1; }
    // The check box of a row, in viewport coordinates.
    QRect checkRect(int row) const;

protected:
    CountedListModel *rowModel() const { return m_model; }
    // The end of a subclass's constructor: the view reads the rows from now on.
    void attachRows();
    // Sets the rows; the hover ends first.
    void resetRows(const std::function<void()> &change);
    QWidget *liveRow() const { return m_live; }

    virtual int rowCountShown() const = 0;
    virtual QVariant rowData(int row, int role) const = 0;
    // A new live widget for the row, a child of the viewport.
    virtual QWidget *makeLiveRow(int row) = 0;
    // The live widget came or is about to go.
    virtual void liveRowChanged(QWidget *previous, QWidget *current) = 0;
    // The check box of a row of that width, in row coordinates.
    virtual QRect checkArea(int width) const = 0;
    virtual void paintedCheckClicked(int row) = 0;

    bool viewportEvent(QEvent *event) override;

private:
    CountedListModel *m_model;
    QPointer<QWidget> m_live;
    int m_liveRow = -1;
};

#pragma once

#include <QWidget>

// A row of a result list. It draws its own background and, while selected,
// its selection; in a list whose highlight style is not the regular one the
// selection is the application's highlight colour, as for any list.
class TableRowView : public QWidget
{
    Q_OBJECT
public:
    enum class HighlightStyle { Regular, SourceList, None };

    explicit TableRowView(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    HighlightStyle highlightStyle() const { return m_highlightStyle; }
    void setHighlightStyle(HighlightStyle style);
    // Emphasized while its list has the focus in the active window; an
    // owner may fix it with setEmphasized.
    bool isEmphasized() const;
    void setEmphasized(bool emphasized);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the background over the bounds (nothing by default).
    virtual void drawBackground(QPainter &painter, const QRect &dirty);
    // Draws the selection (only called while selected).
    virtual void drawSelection(QPainter &painter, const QRect &dirty);
    // The application's own selection.
    void drawPlatformSelection(QPainter &painter);

private:
    bool m_selected = false;
    HighlightStyle m_highlightStyle = HighlightStyle::Regular;
    int m_emphasized = -1; // -1: from the focus
};

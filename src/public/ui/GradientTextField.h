#pragma once

#include "public/PathBarGeometry.h"

#include <QColor>
#include <QWidget>

// The path text of the path bar. Only a window of it (showW wide, starting
// deltaX into the text) is in view; the hidden ends fade out over 30 pt.
class GradientTextField : public QWidget
{
    Q_OBJECT
public:
    // What the bar lies on: the inks differ so that both read at 4.5:1.
    enum class Backdrop { DarkList, LightList };

    explicit GradientTextField(QWidget *parent = nullptr);

    static QColor normalColor(Backdrop backdrop = Backdrop::DarkList);
    static QColor highlightColor(Backdrop backdrop = Backdrop::DarkList);
    static QFont textFont();

    Backdrop backdrop() const { return m_backdrop; }
    void setBackdrop(Backdrop backdrop);

    // The text in the normal colour, with no highlight.
    void setPath(const QString &text);
    QString path() const { return m_text; }
    // Characters [start, start + length) in the highlight colour; a length of 0 clears it.
    void setHighlight(int start, int length);
    std::pair<int, int> highlight() const { return {m_highlightStart, m_highlightLength}; }
    QColor colorAt(int position) const;

    // Scrolls the visible window to the offset and picks the fade mode.
    void movex(double offset);
    double deltaX() const { return m_deltaX; }
    double showW() const { return m_showW; }
    void setShowW(double width) { m_showW = width; }
    PathBarGeometry::FadeMode showMode() const { return m_showMode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Backdrop m_backdrop = Backdrop::DarkList;
    QString m_text;
    int m_highlightStart = 0;
    int m_highlightLength = 0;
    double m_deltaX = 0;
    double m_showW = 0;
    PathBarGeometry::FadeMode m_showMode = PathBarGeometry::FadeNone;
};

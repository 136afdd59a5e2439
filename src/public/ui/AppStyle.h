#pragma once

#include <QProxyStyle>

class QApplication;

// The application's style over the desktop's: every focus ring, including
// the one of a focused text field, in the application's focus colour instead
// of one derived from the selection colour, and the tool-tip delay the shell
// sets at start.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // The application's style, put in place over the current one the first time.
    static AppStyle *install(QApplication &app);
    // How long the pointer rests before a tool tip shows; a negative delay
    // gives the desktop's own back.
    static void setToolTipDelay(int ms);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override;

private:
    int m_toolTipDelay = -1;
};

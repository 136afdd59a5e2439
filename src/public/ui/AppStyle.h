#pragma once

#include <QProxyStyle>

class QApplication;

// The application's style over the desktop's: every focus ring, including
// the one of a focused text field, in the application's focus colour instead
// of one derived from the selection colour, and tool tips after the delay
// stored in the user defaults (the shell stores 50 ms at start).
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // The application's style, put in place over the current one the first time.
    static AppStyle *install(QApplication &app);
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override;
};

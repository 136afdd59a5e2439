#pragma once

#include <QColor>
#include <QString>

class ImageButton;
class QHBoxLayout;
class QLabel;
class QWidget;

// The controls the virus and adware screens share: their bottom bars, the
// two button kinds on them and their labels, in the tool screens' look.
class SecurityStyle
{
public:
    static QString localized(const char *key);
    static ImageButton *primaryButton(QWidget *parent, const char *title);
    static ImageButton *secondaryButton(QWidget *parent, const char *title);
    // A dark bar of the given height; its layout comes back in `layout`.
    static QWidget *bar(QWidget *parent, QHBoxLayout **layout, int height = 64);
    static QLabel *label(QWidget *parent, const QString &text, qreal size, const QColor &color, bool centred = false);
};

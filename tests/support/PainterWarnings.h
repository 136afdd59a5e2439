#pragma once

#include <QStringList>

// Catches the painter's complaints while it lives: "QPainter::begin: A paint
// device can only be painted by one painter at a time", "QPainter::setPen:
// Painter not active", "QPainter::restore: Unbalanced save/restore",
// "QWidget::paintEngine: Should no longer be called" and the like, which Qt
// only prints. They mean a picture was painted by two painters at once, or a
// widget outside its paint event or through a graphics effect while painting
// (Qt 6 lets two painters share a widget's own paint event silently). Every
// other message goes on to the handler installed before. One at a time.
//
//     PainterWarnings painter;
//     ... drive the screen, let it paint ...
//     painter.expectNone("while cleaning");
class PainterWarnings
{
public:
    PainterWarnings();
    ~PainterWarnings();
    PainterWarnings(const PainterWarnings &) = delete;
    PainterWarnings &operator=(const PainterWarnings &) = delete;

    QStringList messages() const;
    // Fails the running test once for each warning caught so far, then forgets them.
    void expectNone(const char *where);
};

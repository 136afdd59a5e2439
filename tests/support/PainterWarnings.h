#pragma once

#include <QStringList>

// Catches the painter's complaints while it lives: "QPainter::begin: A paint
// device can only be painted by one painter at a time", "Painter not active",
// "Unbalanced save/restore" and the like, which Qt only prints. They mean a
// widget was painted inside another's paint event or through a graphics
// effect while painting. Every other message goes on to the handler
// installed before. One at a time.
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

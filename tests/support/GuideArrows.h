#pragma once

#include <QString>

class GuideViewController;
class QWidget;

// Whether a step of the first-run guide points at a control the page really
// shows: the control is visible and lies under the guide, the step's arrow
// sits just above or below it, centred on it and turned towards it, and the
// step's text lies beyond the arrow.
namespace GuideArrows {

// `step` 0 is "1. ...", 1 is "2. ...".
// `between`, when given, is a control the step leaves uncovered between
// the arrow and its control.
void expectPointsAt(
    const GuideViewController *guide, int step, const QWidget *control, const QString &where, const QWidget *between = nullptr);

} // namespace GuideArrows

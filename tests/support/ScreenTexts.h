#pragma once

#include <QString>

class QWidget;

namespace ScreenTexts {

// The text of the label with this object name under `root`, or a marker
// naming the label when there is none, so that a comparison fails readably.
QString of(const QWidget *root, const char *objectName);

} // namespace ScreenTexts

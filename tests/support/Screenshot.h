#pragma once

#include <QString>

class QWidget;

// A picture of a screen for people to look at, saved under the test
// artifacts folder, and every text it shows judged as a person reads it:
// each must reach 4.5:1 on the pixels behind it (large text 3:1), so a
// faint text fails the test of any page that is pictured.
//
//     Screenshot::save(delegate->window(), "privacy-results-ja.png");
//
// A picture of a moment in a slide or fade, or of a page under a first-use
// guide's veil (dimmed on purpose), is saved but not judged.
namespace Screenshot {

void save(QWidget *shown, const QString &name);

} // namespace Screenshot

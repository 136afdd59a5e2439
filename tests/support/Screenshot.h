#pragma once

#include <QString>

class QWidget;

// A picture of a screen for people to look at, saved under the test
// artifacts folder, and every text its window shows judged as a person
// reads it: each must reach 4.5:1 on the pixels behind it (large text 3:1),
// so a faint text fails the test of any page that is pictured.
//
//     Screenshot::save(delegate->window(), "privacy-results-ja.png");
//
// A picture of a moment in a slide or fade, of a page under a first-use
// guide's veil (dimmed on purpose), or of a widget not on screen is saved
// but not judged.
namespace Screenshot {

enum class Taken {
    AfterLayouts, // a few turns of the event loop first, for pending layouts
    Now, // as it is: the state may not wait
};

enum class Texts {
    Judged,
    NotJudged, // a picture of something Moravel does not show as such (say why)
};

// Whether the picture was saved.
bool save(QWidget *shown, const QString &name, Taken taken = Taken::AfterLayouts, Texts texts = Texts::Judged);

} // namespace Screenshot

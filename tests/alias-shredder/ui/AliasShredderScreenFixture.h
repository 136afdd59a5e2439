#pragma once

#include <QStringList>

#include "vc/JunkScreenFixture.h"

class AliasViewController;
class QMessageBox;
class ShredderViewController;

// The running application over a fixture home with the shredder or the alias
// finder brought forward from the Tools menu, as a person reaches them.
class AliasShredderScreenTest : public JunkScreenTest
{
protected:
    void TearDown() override;

    ShredderViewController *openShredder();
    AliasViewController *openAlias();
    // A fresh folder under the home for one test's files.
    static QString place(const QString &relative);
    // The question sheet the shredder shows, once it is up.
    static QMessageBox *shownQuestion();
    // Answers the question sheet by its button's position (0 YES, 1 NO), ticking the box first when asked.
    static void answer(QMessageBox *box, int button, bool suppress);
    // Clicks Scan and waits for the scan's end.
    void scanToEnd(AliasViewController *screen);
    // Opens the results page and waits for its slide to end.
    void openResults(AliasViewController *screen);
    // Waits until the shredder's run has ended and its page settled.
    bool waitForShredderEnd(ShredderViewController *screen, int ms = 15000);
};

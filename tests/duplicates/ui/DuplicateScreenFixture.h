#pragma once

#include <QByteArray>
#include <QString>

#include "support/ToolScreenTest.h"

class DuplicateCopyRow;
class DuplicateDetailNewVC;
class DuplicateViewController;

// The running application over a home with duplicate pictures and music in
// the four default folders and a same-size decoy. Tests open the duplicates
// page from the tool list and drive it with the mouse; only the open panel
// and the alerts answer in the user's place.
class DuplicateScreenTest : public ToolScreenTest
{
public:
    DuplicateScreenTest();

    // Noise of a fixed seed: the same seed gives the same bytes.
    static QByteArray noise(qint64 size, int seed);
    static void writeFile(const QString &relative, const QByteArray &content);
    // A PNG picture of noise, larger than the smallest group.
    static QByteArray picture(int seed);
    // The copies the browser lists for its current group.
    static int copyCount(DuplicateDetailNewVC *browser);
    // Moves the mouse onto a copy of the current group, as a person does,
    // and gives its live row (check box, buttons, path bar).
    static DuplicateCopyRow *hoverCopy(DuplicateDetailNewVC *browser, int row);

protected:
    void SetUp() override;
    void TearDown() override;

    // Pictures pair, a music group of three, a music pair and a decoy.
    void makeHome();
    void launch(bool granted = true);
    DuplicateViewController *screen() const;
    // Presses SCAN and waits for the scanned look.
    void scan();
    // The panel's Detail link.
    void openResults();
    // Smart, REMOVE, YES: waits for the summary.
    void removeChecked();
    // The fixture home scanned, the results open, Smart applied and the
    // confirmation switched off.
    void resultsWithSmartChecks();
};

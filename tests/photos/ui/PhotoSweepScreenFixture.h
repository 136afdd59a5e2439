#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "photos/CustomerImage.h"
#include "platform/UserNotifier.h"
#include "support/ToolScreenTest.h"

class PhotoSweepVC;

// The running application over a home whose Pictures holds groups of
// generated near-duplicate JPEGs (some named as copies) and a stray photo.
// Tests open the similar photos page from the tool list and drive it with
// the mouse; only the open panel, the alerts and the tray answer in the
// user's place.
class PhotoSweepScreenTest : public ToolScreenTest
{
public:
    PhotoSweepScreenTest();

    // A smooth JPEG scene of the seed, re-encoded at the quality.
    static QString writePhoto(const QString &relative, int seed, int quality = 92, int low = 0, int high = 255);

protected:
    void SetUp() override;
    void TearDown() override;

    // "beach" (beach, beach copy, beach copy 2) and "forest" (forest,
    // forest copy) in Pictures, plus a lone "city".
    void makePictures();
    void launch();
    PhotoSweepVC *screen() const;
    // Presses SCAN and waits for the scanned look.
    void scan();
    // The panel's Detail link; waits for the results page to settle.
    void openResults();
    // Checks the copies of every group on the engine's records, as the
    // browser would, and tells the page.
    void checkCopies();
    // REMOVE, answered by the alert responder; waits for the summary.
    void removeChecked();
    CustomerImagePtr photoNamed(const QString &name) const;

    class RecordingNotifier : public UserNotifier
    {
    public:
        void deliver(const QString &title, const QString &text) override { delivered.append({title, text}); }
        QList<QPair<QString, QString>> delivered;
    };

    RecordingNotifier notifier;
};

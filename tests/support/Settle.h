#pragma once

class QObject;

// A screen at rest: pending layouts done and no animation under `root`
// running. For a check or a picture that must not catch a slide halfway.
//
//     ASSERT_TRUE(Settle::untilStill(delegate->window()));
namespace Settle {

// Waits up to the deadline; false when an animation still runs then.
bool untilStill(const QObject *root, int ms = 5000);

} // namespace Settle

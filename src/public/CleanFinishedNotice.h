#pragma once

#include <QString>
#include <QVariantMap>

// The one notice of a clean: every tool that removes, moves or rewrites
// posts it once, on the main thread, as its engine's removal returns. The
// menu-bar popup measures the disk again on it; the one-click page redraws
// its rows. The payload is {"result", "tool"} where a tool has them; nobody
// needs it to measure.
class CleanFinishedNotice
{
public:
    static QString name();
    static void post(const QVariantMap &payload = QVariantMap());
};

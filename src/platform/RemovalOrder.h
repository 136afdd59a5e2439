#pragma once

#include <QByteArray>
#include <cstddef>
#include <vector>

// The order in which a removal takes the entries of a folder, so that one cut
// short (a Stop, a quit signal, a crash) leaves an item that still is what it
// was. An application bundle is one item to the user: its Contents/MacOS
// (the executable) and then its Contents/Info.plist, which the application
// inventory keys on, go after everything else of it, so a bundle a Stop kept
// looks whole (its executable gone only when nothing but the two was left)
// and the next scan finds it again. Only the order changes, never what goes,
// so any folder may be arranged so.
class RemovalOrder
{
public:
    // Moves the entries that go last to the end, the rest keeping their
    // order. `depth` is 0 for the removed item's own entries, 1 for those of a
    // folder in it, and so on; `folder` is the name of the folder listed
    // (not looked at for depth 0: the item is under its private name).
    static void arrange(size_t depth, const QByteArray &folder, std::vector<QByteArray> *entries);
};

#include "platform/RemovalOrder.h"

#include <algorithm>
#include <initializer_list>

namespace {
// Puts the named entries at the end in the order given; the rest keep theirs.
void putLast(std::vector<QByteArray> *entries, std::initializer_list<const char *> last)
{
    for (const char *name : last) {
        const auto at = std::find(entries->begin(), entries->end(), QByteArray(name));
        if (at != entries->end())
            std::rotate(at, at + 1, entries->end());
    }
}
} // namespace

void RemovalOrder::arrange(size_t depth, const QByteArray &folder, std::vector<QByteArray> *entries)
{
    if (depth == 0)
        putLast(entries, {"Contents"});
    else if (depth == 1 && folder == "Contents")
        putLast(entries, {"MacOS", "Info.plist"});
}

#pragma once

#include <QList>
#include <functional>
#include <utility>

// The one sort routine for lists of result items (ScaneOuputObject and the
// other tools' item classes). Their comparisons are not all strict weak
// orders (the risky-cookie key never answers "equal", a leaf and a group
// compare by their own flags), which std::sort may answer with a crash. This
// is a stable merge sort that only ever asks "must b go before a?", so any
// answer leaves it a permutation of the input in O(n log n) questions, and a
// proper order comes out sorted and stable.
class ItemSort
{
public:
    // before(a, b): a must go before b.
    template <typename T, typename Before> static void sort(QList<T> &list, Before before)
    {
        const qsizetype count = list.size();
        if (count < 2)
            return;
        QList<T> buffer(count);
        QList<T> *from = &list;
        QList<T> *to = &buffer;
        for (qsizetype width = 1; width < count; width *= 2) {
            for (qsizetype left = 0; left < count; left += 2 * width) {
                const qsizetype middle = std::min(left + width, count);
                const qsizetype right = std::min(left + 2 * width, count);
                merge(*from, *to, left, middle, right, before);
            }
            std::swap(from, to);
        }
        if (from != &list)
            list = std::move(*from);
    }

    // Sorts with a three-way comparison (-1 first, 0 equal, 1 after), such as
    // ScaneOuputObject::compareWithSort, on a list of pointers to items.
    template <typename Ptr, typename Item> static void sort(QList<Ptr> &list, int (Item::*compare)(const Item &) const)
    {
        sort(list, [compare](const Ptr &a, const Ptr &b) { return ((*a).*compare)(*b) < 0; });
    }

private:
    template <typename T, typename Before>
    static void merge(QList<T> &from, QList<T> &to, qsizetype left, qsizetype middle, qsizetype right, Before &before)
    {
        qsizetype i = left;
        qsizetype j = middle;
        qsizetype out = left;
        while (i < middle && j < right) {
            // Take from the right run only when it must go first: ties keep their order.
            if (std::invoke(before, from[j], from[i]))
                to[out++] = from[j++];
            else
                to[out++] = from[i++];
        }
        while (i < middle)
            to[out++] = from[i++];
        while (j < right)
            to[out++] = from[j++];
    }
};

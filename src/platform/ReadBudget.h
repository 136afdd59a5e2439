#pragma once

#include <QtGlobal>
#include <atomic>

// The memory the rows one scan reads from stores Moravel did not write may
// hold together, counted as they are held: a text as a QString (two bytes a
// character and its header), and what each row becomes (an item, an entry
// of a list). The stores of a scan are read side by side, each taking its
// rows' share as it reads them; a store whose rows would need more than is
// left is refused, and gives back what it took, so however many stores a
// scan reads and however large they are, their rows stay within the budget.
// What a store keeps stays taken until the scan's results are dropped (the
// budget lives as long as they do).
//
// Threads: any.
class ReadBudget
{
public:
    // What one privacy scan's rows may hold together: a history of a million
    // and a half pages fits, next to the cookies and top sites of a heavy user.
    static constexpr qint64 kScanBytes = qint64(640) * 1024 * 1024;
    // What a QString made from `utf8Bytes` of UTF-8 holds at the most: two
    // bytes a character, its header and terminator, and the allocator's share.
    static constexpr qint64 heldText(qint64 utf8Bytes) { return utf8Bytes > 0 ? 2 * utf8Bytes + kTextOverhead : 0; }
    // What a QByteArray of `bytes` holds.
    static constexpr qint64 heldBlob(qint64 bytes) { return bytes > 0 ? bytes + kTextOverhead : 0; }

    // Large blocks (a long text of a row) are from now on mapped on their
    // own, so a freed one goes back to the system at once, whichever thread
    // frees it, instead of staying in that thread's arena.
    explicit ReadBudget(qint64 total);
    // Hands what the allocator holds freed (rows of a store refused midway,
    // results dropped) back to the system.
    static void giveMemoryBack();
    ReadBudget(const ReadBudget &) = delete;
    ReadBudget &operator=(const ReadBudget &) = delete;

    // Takes `bytes`; false, taking nothing, when they do not fit what is left.
    bool take(qint64 bytes);
    void giveBack(qint64 bytes);
    qint64 total() const { return m_total; }
    qint64 used() const { return m_used.load(); }

private:
    static constexpr qint64 kTextOverhead = 32;

    const qint64 m_total;
    std::atomic<qint64> m_used{0};
};

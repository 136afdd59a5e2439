#pragma once

// The journal's lock held as another running Moravel holds it: a descriptor
// of its own on the journal's folder, so this process's JournalLock cannot take it until
// the object goes.
class OtherJournalOwner
{
public:
    OtherJournalOwner();
    ~OtherJournalOwner();
    OtherJournalOwner(const OtherJournalOwner &) = delete;
    OtherJournalOwner &operator=(const OtherJournalOwner &) = delete;

    // False when the lock could not be taken (this process holds it already).
    bool holds() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

#pragma once

#include <QtGlobal>

// While it lives, this thread reads files as their permissions say even when
// the tests run as root: the capabilities that let root read anything
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave this thread's effective set
// and come back when it goes. Other threads keep theirs. Without root it
// changes nothing, and permissions hold anyway.
class UnprivilegedReads
{
public:
    UnprivilegedReads();
    ~UnprivilegedReads();
    UnprivilegedReads(const UnprivilegedReads &) = delete;
    UnprivilegedReads &operator=(const UnprivilegedReads &) = delete;

private:
    quint32 m_effective = 0;
    bool m_changed = false;
};

/*
 * Takes two capabilities out of the calling thread's effective set and later restores the saved
 * set, so the object must be destroyed on the thread that made it.
 */
#include "support/UnprivilegedReads.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr quint32 kReadAnything = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// This thread's capabilities (the raw calls act on the calling thread only).
bool capabilities(__user_cap_data_struct *data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct *data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnprivilegedReads::UnprivilegedReads()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data))
        return;
    m_effective = data[0].effective;
    // Both capability numbers are below 32, so the first of the two structs holds them. The
    // permitted set stays as it was, which lets the destructor raise them again.
    data[0].effective &= ~kReadAnything;
    m_changed = setCapabilities(data);
}

UnprivilegedReads::~UnprivilegedReads()
{
    __user_cap_data_struct data[2] = {};
    if (!m_changed || !capabilities(data))
        return;
    data[0].effective = m_effective;
    setCapabilities(data);
}

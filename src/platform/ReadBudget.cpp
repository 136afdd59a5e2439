#include "platform/ReadBudget.h"

ReadBudget::ReadBudget(qint64 total)
    : m_total(total)
{ }

bool ReadBudget::take(qint64 bytes)
{
    if (bytes <= 0)
        return true;
    qint64 used = m_used.load();
    do {
        if (bytes > m_total - used)
            return false;
    } while (!m_used.compare_exchange_weak(used, used + bytes));
    return true;
}

void ReadBudget::giveBack(qint64 bytes)
{
    if (bytes > 0)
        m_used -= bytes;
}

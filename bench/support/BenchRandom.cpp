/*
 * Turns a seed into a repeatable stream; between, fill and bytes all advance the one state through
 * next(), so the order of calls also decides the values.
 */
#include "support/BenchRandom.h"

#include <cstring>

// The + 1 gives seed 0 the state 1; xorshift never leaves state 0.
BenchRandom::BenchRandom(quint64 seed)
    : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
{ }

quint64 BenchRandom::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return m_state;
}

qint64 BenchRandom::between(qint64 low, qint64 high)
{
    // between(16, 48) adds a remainder of 0 to 32 to 16.
    return low + qint64(next() % quint64(high - low + 1));
}

void BenchRandom::fill(QByteArray &bytes)
{
    qint64 i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const quint64 v = next();
        std::memcpy(bytes.data() + i, &v, 8);
    }
    for (; i < bytes.size(); ++i)
        bytes[i] = char(next());
}

QByteArray BenchRandom::bytes(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        out[i] = char(next() >> 56);
    return out;
}

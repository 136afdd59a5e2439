#pragma once

#include <QByteArray>

// A seeded xorshift generator: the same seed makes the same tree on every run.
class BenchRandom
{
public:
    explicit BenchRandom(quint64 seed);
    quint64 next();
    // From `low` to `high`, both included.
    qint64 between(qint64 low, qint64 high);
    // Overwrites every byte, eight at a time.
    void fill(QByteArray &bytes);
    // `size` bytes, one number each.
    QByteArray bytes(qint64 size);

private:
    quint64 m_state;
};

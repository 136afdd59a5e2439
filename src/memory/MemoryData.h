/*
 * Carries one set of memory figures between a reader and its users as plain values. Nothing is
 * checked or kept consistent between the fields, so code that needs a total adds up the parts it
 * wants.
 */
#pragma once

// One memory reading, in 4096-byte pages. A new record reads 0 everywhere.
class MemoryData
{
public:
    double free() const { return m_free; }
    double active() const { return m_active; }
    double inactive() const { return m_inactive; }
    double wired() const { return m_wired; }
    double compressed() const { return m_compressed; }
    void setFree(double pages) { m_free = pages; }
    void setActive(double pages) { m_active = pages; }
    void setInactive(double pages) { m_inactive = pages; }
    void setWired(double pages) { m_wired = pages; }
    void setCompressed(double pages) { m_compressed = pages; }

private:
    double m_free = 0;
    double m_active = 0;
    double m_inactive = 0;
    double m_wired = 0;
    double m_compressed = 0;
};
